# The two commands of the README: `make run` and `make test` do all the set-up.
BUILD      ?= build
SAN_BUILD  ?= build-san
PREFIX     ?= /usr/local
DESTDIR    ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test test-plain test-san fuzz-short install bench fuzz clean

all: build

deps:
	@./tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)

$(SAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRACKIVO_SANITIZE=ON

configure: $(BUILD)/build.ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p pool
	cd pool && ../$(BUILD)/brackivo

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

test-san: deps $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) --timeout 900

# The short fuzz run is skipped, with a note, where clang is not installed.
fuzz-short: deps
	./tools/run-fuzzers.sh short

test: test-plain test-san fuzz-short

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	cmake --build $(BUILD) --target benchmarks
	./tools/run-benchmarks.sh $(BUILD)

fuzz: deps
	./tools/run-fuzzers.sh long

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz
