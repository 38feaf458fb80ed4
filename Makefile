# The two commands of the README: `make run` and `make test` do all the set-up.
BUILD      ?= build
SAN_BUILD  ?= build-san
PREFIX     ?= /usr/local
DESTDIR    ?=
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Arguments for `make run`, e.g. make run ARGS=/B
ARGS       ?=

# cmake and ninja parallelise inside; the steps themselves run one after the other.
.NOTPARALLEL:
.PHONY: all deps build run test test-plain test-san fuzz-short install bench fuzz stress clean FORCE

all: build

deps:
	@./tools/install-deps.sh

# The install prefix is compiled in (where the screen library is looked for), so a new
# PREFIX configures the build again.
$(BUILD)/prefix.stamp: FORCE
	@mkdir -p $(BUILD)
	@[ "$$(cat $@ 2>/dev/null)" = "$(PREFIX)" ] || echo "$(PREFIX)" > $@

$(BUILD)/build.ninja: $(BUILD)/prefix.stamp | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	@touch $@

$(SAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRACKIVO_SANITIZE=ON -DBRACKIVO_WERROR=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and its screens: the test targets are not needed to run it.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target brackivo screen_library
	@mkdir -p pool
	cd pool && "$(abspath $(BUILD))/brackivo" $(ARGS)

# The tests' builds take every compiler warning for an error; `make build` and `make run`
# leave the option as the build folder has it (off in a fresh one).
test-plain: deps $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DBRACKIVO_WERROR=ON > /dev/null
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

test-san: deps $(SAN_BUILD)/build.ninja
	cmake -S . -B $(SAN_BUILD) -DBRACKIVO_WERROR=ON > /dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) --timeout 900

# The short fuzz run is skipped, with a note, where clang is not installed.
fuzz-short: deps
	./tools/run-fuzzers.sh short

test: test-plain test-san fuzz-short

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

bench: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	./tools/run-benchmarks.sh $(BUILD)

fuzz: deps
	./tools/run-fuzzers.sh long

# The long forms of the crash, flood and signal tests of the real program (the short forms
# run in `make test`).
stress: build
	BRACKIVO_CRASH_SECONDS=300 BRACKIVO_STRESS_SECONDS=60 "$(BUILD)/brackivo_e2e_tests" \
	  --gtest_filter='*CrashE2e.*:TerminalStress.*:SignalE2e.*'

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz
