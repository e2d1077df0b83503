#!/usr/bin/env python3
"""Keystrokes for the profile-guided build: a few thousand cycles of the kind
people type, written to stdout for `legwise2 < file`.

Most cycles are flights that end later, on day 1, 2 or 3; among them are
typing slips mended with Backspace, numbers refused ("Redo from start"),
hours and minutes asked again, zones refused ("Bad Input"), ends that are not
later (the rejection notice and its pause), fractional and exponent numbers,
quoted texts and upper-case a/p. The run ends with "n" at the Again prompt.
"""
import random
import sys

ZONES = {'EST': 5, 'est': 5, 'EDT': 4, 'CST': 6, 'cdt': 5, 'MST': 7, 'mdt': 6, 'PST': 8,
         'pdt': 7, 'ADT': 3, 'ast': 4, 'HST': 10, '0': 0, '+1': 1, '+3': 3, '+9': 9,
         '+12': 12, '-12': -12, '-5': -5, '-1': -1, '-0': 0}
BACKSPACE = '\x7f'


def hour24(h, p):
    h = h % 12 if p == 'a' else (h if h == 12 else h + 12)
    return h


def minutes(h, m, p, zone, day):
    return (hour24(h, p) + ZONES[zone]) * 60 + m + (day - 1) * 1440


def number(value, rng):
    """A number line as people type it, now and then with a slip mended."""
    text = str(value)
    roll = rng.random()
    if roll < 0.05:
        return text[:-1] + '9' + BACKSPACE + text[-1]
    if roll < 0.07:
        return ' ' + text + ' '
    return text


def cycle(rng, out):
    h1, m1, h2, m2 = rng.randint(1, 12), rng.randint(0, 59), rng.randint(1, 12), rng.randint(0, 59)
    p1, p2 = rng.choice('ap'), rng.choice('ap')
    z1, z2 = rng.choice(list(ZONES)), rng.choice(list(ZONES))
    roll = rng.random()
    # The start form, with its refusals now and then.
    if roll < 0.04:
        out.append('13')  # asked again
    if roll > 0.96:
        out.append('1x')  # refused: Redo from start
    out.append(number(h1, rng))
    if rng.random() < 0.03:
        out.append('75')  # minute asked again
    out.append(number(m1, rng))
    out.append(p1.upper() if rng.random() < 0.1 else p1)
    if rng.random() < 0.03:
        out.append('XYZ')  # Bad Input: the cycle starts again
        return
    out.append('"%s"' % z1 if rng.random() < 0.02 else z1)
    # The ending day: late enough, or now and then not.
    start = minutes(h1, m1, p1, z1, 1)
    day = next(d for d in (1, 2, 3) if minutes(h2, m2, p2, z2, d) > start)
    if rng.random() < 0.05:
        day = 1
    out.append('2e0' if day == 2 and rng.random() < 0.05 else str(day))
    out.append(number(h2, rng))
    out.append(number(m2, rng))
    out.append(p2)
    if rng.random() < 0.02:
        out.append('nowhere')
        return
    out.append(z2)
    if minutes(h2, m2, p2, z2, day) <= start:
        out.append('0')  # the pause after the rejection notice
        return
    out.append('y')


def main():
    rng = random.Random(1987)
    out = []
    for _ in range(int(sys.argv[1]) if len(sys.argv) > 1 else 4000):
        cycle(rng, out)
    # Every cycle above leaves the next one to begin; the last is a plain
    # flight answered "n" at the Again prompt.
    out += ['1', '0', 'a', 'EST', '3', '1', '0', 'a', 'EST', 'n']
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
