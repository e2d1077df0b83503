#!/usr/bin/env bash
# valgrind memcheck on headless runs from files: a whole cycle, a rejected
# end, refused lines, input that ends early, and several cycles.
set -u
prog=$1
runs=(
  '10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n'
  '10\n30\np\nEST\n1\n10\n30\np\nEST\nabc\n1e39\n\n1\n0\na\n0\n1\n2\n0\na\n+1\nmaybe\nn\n'
  '10\n30\n'
  '12\n0\na\nXYZ\n1\n1\np\n-12\n400\n3\n11\n59\np\n+12\ny\n1\n1\na\n0\n1\n1\n2\na\n0\nN\n'
)
for input in "${runs[@]}"; do
  printf "$input" | valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
    "$prog" > /dev/null
  st=$?
  if [ "$st" = 99 ]; then
    echo "FAIL: valgrind found errors for input $input"
    exit 1
  fi
done
echo "memcheck: clean"
