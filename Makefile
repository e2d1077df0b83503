# A thin layer over the CMake presets; every target first makes sure the
# Debian packages the build needs are there (see scripts/prereqs.sh).
.PHONY: all build run test test-plain test-sanitize bench fuzz lint install package prereqs clean

WERROR ?= OFF

all: build

prereqs:
	@scripts/prereqs.sh

build: prereqs
	@cmake --preset default -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset default

run: build
	@./build/legwise2

test: test-plain test-sanitize

test-plain: build
	@ctest --preset default

test-sanitize: prereqs
	@cmake --preset sanitize -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

bench: build
	@scripts/bench.sh

PREFIX ?= /usr/local

install: build
	@DESTDIR=$(DESTDIR) cmake --install build --prefix $(PREFIX)

package: build
	@cd build && cpack

lint: build
	@scripts/lint.sh

fuzz: prereqs
	@cmake --preset fuzz -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh

FUZZ_SECONDS ?= 60

clean:
	rm -rf build build-sanitize build-fuzz
