# A thin layer over the CMake presets; every target first makes sure the
# Debian packages that it needs are there, and only those (scripts/prereqs.sh).
.PHONY: all build profile run test test-plain test-sanitize test-windows test-clang package-windows bench fuzz lint install install-strip uninstall package web windows page-tools prereqs clean

WERROR ?= OFF

all: build

prereqs:
	@scripts/prereqs.sh build

# The program and nothing else (the tests are built by make test), with no
# profile: a fresh clone builds in seconds. make package builds it guided
# by the profile, and make bench measures it both ways.
build: prereqs
	@cmake --preset default -DLEGWISE_WERROR=$(WERROR) -DLEGWISE_PROFILE_USE= >/dev/null
	@cmake --build --preset default --target legwise2

# The profile of a typical run for the default build: an instrumented build
# runs the training keystrokes, again only when that build has changed. The
# keystrokes hold refused answers, which the results run tells on stderr
# and ends with status 1.
profile: prereqs
	@cmake --preset train -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset train
	@if [ ! -e build-train/profile.stamp ] || [ build-train/legwise2 -nt build-train/profile.stamp ]; then \
	  rm -rf build-train/profile; \
	  python3 scripts/training_keys.py > build-train/training.txt; \
	  ./build-train/legwise2 < build-train/training.txt > /dev/null || { echo "the training run failed"; exit 1; }; \
	  ./build-train/legwise2 --results < build-train/training.txt > /dev/null 2>&1; \
	  [ $$? -le 1 ] || { echo "the training run failed"; exit 1; }; \
	  touch build-train/profile.stamp; \
	fi

run: build
	@./build/legwise2

test: test-plain test-sanitize test-windows test-clang

test-plain: prereqs-test build web page-tools
	@cmake --build --preset default
	@ctest --preset default

# puppeteer-core for the page's tests, from the lock file; it drives
# Debian's Chromium and never downloads a browser.
page-tools:
	@if command -v npm >/dev/null 2>&1; then \
	  cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --silent --no-audit --no-fund; \
	else echo "npm missing: the page's puppeteer tests will be skipped"; fi

# A second compiler and C++ library (clang, libc++): nothing may lean on
# one compiler's or library's extensions.
test-clang: prereqs-test build web page-tools
	@if scripts/prereqs.sh clang; then \
	  cmake --preset clang -DLEGWISE_WERROR=$(WERROR) >/dev/null && \
	  cmake --build --preset clang && ctest --preset clang; \
	else echo "clang tests skipped: clang or libc++ missing (scripts/prereqs.sh clang)"; fi

test-sanitize: prereqs-test
	@cmake --preset sanitize -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

# The program as make builds it, and beside it in build-profiled/ the same
# guided by the profile: the batch figures compare the two.
bench: prereqs-bench profile web page-tools windows
	@cmake --preset default -DLEGWISE_WERROR=$(WERROR) -DLEGWISE_PROFILE_USE= >/dev/null
	@cmake --build --preset default --target legwise2 pty_bench wire_bench micro_bench
	@cmake --preset profiled -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset profiled
	@scripts/bench.sh

PREFIX ?= /usr/local

# As GNU builds have them: install (DESTDIR and PREFIX honoured),
# install-strip (the program without its symbols) and uninstall.
install: build
	@DESTDIR=$(DESTDIR) cmake --install build --prefix $(PREFIX)

install-strip: build
	@DESTDIR=$(DESTDIR) cmake --install build --prefix $(PREFIX) --strip

uninstall: build
	@DESTDIR=$(DESTDIR) scripts/uninstall.sh build $(PREFIX)

# The Debian package, from a build of its own (see CMakePresets.json), and
# lintian's verdict on it: no error and no warning.
package: prereqs-package profile
	@cmake --preset package -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset package
	@cd build-package && cpack >/dev/null && ls -1 "$$PWD"/*.deb
	@lintian --fail-on error,warning build-package/*.deb && echo "lintian: clean"

lint: prereqs-lint build
	@scripts/lint.sh

fuzz: prereqs-fuzz
	@cmake --preset fuzz -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh

FUZZ_SECONDS ?= 60

# The Windows program, cross-built: build-windows/legwise2.exe.
windows: prereqs-windows
	@cmake --preset windows -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset windows --target legwise2

# The zip for Windows: build-windows/legwise2-VERSION-win64.zip.
package-windows: windows
	@cmake --build --preset windows --target zip
	@ls -1 "$$PWD"/build-windows/*.zip

# Its tests under Wine: the pure layers' suites and the key files against
# the Unix program (which make build makes).
test-windows: build
	@if scripts/prereqs.sh windows; then \
	  cmake --preset windows -DLEGWISE_WERROR=$(WERROR) >/dev/null && \
	  cmake --build --preset windows && ctest --preset windows; \
	else echo "Windows tests skipped: mingw-w64 or Wine missing (scripts/prereqs.sh windows)"; fi

# The web page into build-web/ (index.html at its top). Debian's emscripten
# finds its optimiser's parser only through NODE_PATH.
web: prereqs-web
	@NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web

prereqs-%:
	@scripts/prereqs.sh $*

clean:
	rm -rf build build-train build-profiled build-package build-sanitize build-fuzz build-web build-web-base build-windows build-clang
