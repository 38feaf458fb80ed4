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
.PHONY: all deps deps-run deps-test deps-bench deps-deb deb build run test test-plain test-san fuzz-short \
  skipped install bench fuzz stress clean FORCE

all: build

# What each step needs and no more: `make run` and `make install` the packages that build
# and run the program; the tests and the benchmarks theirs (tools/install-deps.sh).
deps: deps-run
deps-run:
	@./tools/install-deps.sh run
deps-test:
	@./tools/install-deps.sh test
deps-bench:
	@./tools/install-deps.sh bench
deps-deb:
	@./tools/install-deps.sh deb

# The install prefix is compiled in (where the screen library is looked for), so a new
# PREFIX configures the build again.
$(BUILD)/prefix.stamp: FORCE
	@mkdir -p $(BUILD)
	@[ "$$(cat $@ 2>/dev/null)" = "$(PREFIX)" ] || echo "$(PREFIX)" > $@

$(BUILD)/build.ninja: $(BUILD)/prefix.stamp | deps-run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	@touch $@

# A build first configured by `make run` has no tests (GoogleTest was not there yet): once
# the test packages are in, it is configured again, this time insisting on them.
$(BUILD)/tests.stamp: $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DBRACKIVO_TESTS=ON -DBRACKIVO_TESTS_REQUIRED=ON
	@touch $@

$(SAN_BUILD)/build.ninja: | deps-test
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRACKIVO_SANITIZE=ON \
	  -DBRACKIVO_WERROR=ON -DBRACKIVO_TESTS_REQUIRED=ON

build: deps-test $(BUILD)/tests.stamp
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and its screens: the test targets are not needed to run it.
run: deps-run $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target brackivo screen_library
	@mkdir -p pool
	cd pool && "$(abspath $(BUILD))/brackivo" $(ARGS)

# Each run's skipped tests go to a list of their own, said again at the end of `make test`.
# The tests' builds take every compiler warning for an error; `make build` and `make run`
# leave the option as the build folder has it (off in a fresh one).
test-plain: deps-test $(BUILD)/tests.stamp
	cmake -S . -B $(BUILD) -DBRACKIVO_WERROR=ON > /dev/null
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600 \
	  --output-junit $(abspath $(BUILD))/ctest-results.xml

test-san: deps-test $(SAN_BUILD)/build.ninja
	cmake -S . -B $(SAN_BUILD) -DBRACKIVO_WERROR=ON > /dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) --timeout 900 \
	  --output-junit $(abspath $(SAN_BUILD))/ctest-results.xml

fuzz-short: deps-test
	./tools/run-fuzzers.sh short

skipped:
	@./tools/skipped-tests.sh $(BUILD)/ctest-results.xml $(SAN_BUILD)/ctest-results.xml

test: test-plain test-san fuzz-short skipped

# Only what is installed: the program, its screens, the manual page and the completion.
install: deps-run $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target brackivo screen_library
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# A Debian package, brackivo_VERSION_ARCH.deb in the source folder, built for /usr in a release
# tree of its own without the tests; `sudo apt install ./brackivo_*.deb` installs it and the
# run-time libraries it needs, nothing that builds it.
DEB_BUILD ?= build-deb
deb: deps-deb
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBRACKIVO_TESTS=OFF
	cmake --build $(DEB_BUILD) -j $(JOBS)
	rm -f $(DEB_BUILD)/brackivo_*.deb
	cd $(DEB_BUILD) && cpack -G DEB
	cp $(DEB_BUILD)/brackivo_*.deb .

# The benchmarks measure the release build, in a tree of its own (the test build is
# RelWithDebInfo).
BENCH_BUILD ?= build-bench
bench: deps-bench
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRACKIVO_TESTS=ON \
	  -DBRACKIVO_TESTS_REQUIRED=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	./tools/run-benchmarks.sh $(BENCH_BUILD)

fuzz: deps-test
	./tools/run-fuzzers.sh long

# The long forms of the crash, flood and signal tests of the real program (the short forms
# run in `make test`).
stress: build
	BRACKIVO_CRASH_SECONDS=300 BRACKIVO_STRESS_SECONDS=60 "$(BUILD)/brackivo_e2e_tests" \
	  --gtest_filter='*CrashE2e.*:TerminalStress.*:SignalE2e.*'

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD) $(DEB_BUILD) build-fuzz
