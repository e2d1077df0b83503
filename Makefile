# A thin layer over the CMake presets; every target first makes sure the
# Debian packages that it needs are there, and only those (scripts/prereqs.sh).
.PHONY: all build profile run test test-plain test-sanitize bench fuzz lint install package web prereqs clean

WERROR ?= OFF

all: build

prereqs:
	@scripts/prereqs.sh build

build: prereqs profile
	@cmake --preset default -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset default

# The profile of a typical run for the default build: an instrumented build
# runs the training keystrokes, again only when that build has changed.
profile: prereqs
	@cmake --preset train -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset train
	@if [ ! -e build-train/profile.stamp ] || [ build-train/legwise2 -nt build-train/profile.stamp ]; then \
	  rm -rf build-train/profile; \
	  python3 scripts/training_keys.py > build-train/training.txt; \
	  ./build-train/legwise2 < build-train/training.txt > /dev/null || { echo "the training run failed"; exit 1; }; \
	  ./build-train/legwise2 --results < build-train/training.txt > /dev/null || { echo "the training run failed"; exit 1; }; \
	  touch build-train/profile.stamp; \
	fi

run: build
	@./build/legwise2

test: test-plain test-sanitize

test-plain: prereqs-test build web
	@ctest --preset default

test-sanitize: prereqs-test
	@cmake --preset sanitize -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

bench: prereqs-bench build web
	@scripts/bench.sh

PREFIX ?= /usr/local

install: build
	@DESTDIR=$(DESTDIR) cmake --install build --prefix $(PREFIX)

package: prereqs-package build
	@cd build && cpack

lint: prereqs-lint build
	@scripts/lint.sh

fuzz: prereqs-fuzz
	@cmake --preset fuzz -DLEGWISE_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh

FUZZ_SECONDS ?= 60

# The web page into build-web/ (index.html at its top). Debian's emscripten
# finds its optimiser's parser only through NODE_PATH.
web: prereqs-web
	@NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web

prereqs-%:
	@scripts/prereqs.sh $*

clean:
	rm -rf build build-train build-sanitize build-fuzz build-web
