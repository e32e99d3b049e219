# Every target first installs what is missing, then configures and builds.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)
CMAKE_ARGS := -G Ninja -DQUORVEL_WERROR=$(WERROR)
ARGS       ?=

# `make fuzz` runs each target of tests/fuzz for FUZZ_SECONDS (with FUZZ_FORKS processes at once), starting
# from its seeds in tests/fuzz/corpus/NAME and the inputs found by earlier runs in $(BUILD_FUZZ)/corpus/NAME.
# A failing input is kept as $(BUILD_FUZZ)/artifacts/NAME-crash-...; fix it and add it to the seeds. The
# level editor's stage file gets a target (tests/fuzz/editor_file_fuzz.cpp) once the editor reads one.
FUZZ_SECONDS ?= 60
FUZZ_FORKS   ?= 1
FUZZ_TARGETS := $(patsubst tests/fuzz/%_fuzz.cpp,%,$(wildcard tests/fuzz/*_fuzz.cpp))
# A script line is short; long inputs would only slow the search.
FUZZ_OPTIONS_script_line := -max_len=256

.PHONY: all deps build run test test-asan bench fuzz fuzz-deps fuzz-build $(FUZZ_TARGETS:%=fuzz-%) format clean

all: build

deps:
	@scripts/deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(BUILD_ASAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_ASAN) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target quorvel

run: build
	$(BUILD)/quorvel $(ARGS)

test: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(BUILD_ASAN)/build.ninja
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)

bench: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@for b in $(BUILD)/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

fuzz-deps:
	@scripts/deps.sh fuzz

# clang with libFuzzer, apart from the g++ builds.
$(BUILD_FUZZ)/build.ninja: | fuzz-deps
	cmake -S . -B $(BUILD_FUZZ) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
	    -DQUORVEL_SANITIZE=ON -DQUORVEL_FUZZ=ON

fuzz-build: fuzz-deps $(BUILD_FUZZ)/build.ninja
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_targets

fuzz: $(FUZZ_TARGETS:%=fuzz-%)

$(FUZZ_TARGETS:%=fuzz-%): fuzz-%: fuzz-build
	@mkdir -p $(BUILD_FUZZ)/corpus/$* $(BUILD_FUZZ)/artifacts
	$(BUILD_FUZZ)/tests/fuzz/fuzz_$* -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(if $(filter-out 1,$(FUZZ_FORKS)),-fork=$(FUZZ_FORKS)) $(FUZZ_OPTIONS_$*) \
	    $(if $(wildcard tests/fuzz/$*.dict),-dict=tests/fuzz/$*.dict) -artifact_prefix=$(BUILD_FUZZ)/artifacts/$*- \
	    $(BUILD_FUZZ)/corpus/$* tests/fuzz/corpus/$*

# The page of `make web` in headless Chromium: a round played by touch, its progress kept across a reload,
# storage refused. Debian's chromium (deps.sh web) and playwright-core at the version of package-lock.json.
.PHONY: test-web
test-web: web
	@scripts/deps.sh web
	cd tests/web && npm ci --prefer-offline --no-audit --no-fund
	node tests/web/web_test.mjs

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
