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

.PHONY: all deps build run test test-asan bench fuzz fuzz-deps fuzz-build $(FUZZ_TARGETS:%=fuzz-%) web web-deps format \
        clean

all: build

deps:
	@scripts/deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(BUILD_ASAN)/build.ninja: | deps
	cmake -S . -B $(BUILD_ASAN) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target quorvel

# `make install PREFIX=DIR` installs the game under DIR (bin/, share/), the program stripped of its debugging
# symbols as in the package; `make package` makes the Debian package $(BUILD)/quorvel_VERSION_ARCH.deb,
# which installs into /usr.
PREFIX ?= /usr/local
.PHONY: install-files install package

install-files: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target qv_install_files

install: install-files
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: install-files
	@scripts/deps.sh package
	cd $(BUILD) && cpack -G DEB

run: build
	$(BUILD)/quorvel $(ARGS)

# With QUORVEL_WEB_TESTS=1 the suite takes in the web page's browser test (test-web, below).
QUORVEL_WEB_TESTS ?= 0
test: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@if [ "$(QUORVEL_WEB_TESTS)" = 1 ]; then $(MAKE) --no-print-directory test-web; fi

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

# The game as a web page in $(BUILD_WEB)/ (README, "In a browser"): Emscripten and the packing tools, the
# web libraries (scripts/web-deps.sh, skipped where this tree has none: QUORVEL_WEB_DEPS names a prefix built
# elsewhere), the native assets, then the page.
BUILD_WEB        ?= build-web
QUORVEL_WEB_DEPS ?= $(BUILD_WEB)/deps

web-deps:
	@scripts/deps.sh web
	@if [ -x scripts/web-deps.sh ]; then scripts/web-deps.sh $(QUORVEL_WEB_DEPS); fi

# Optimised for size: it keeps the download small, and clang 14 crashes splitting one of the game's
# coroutines for WebAssembly at -O2 and above.
$(BUILD_WEB)/build.ninja: | web-deps
	emcmake cmake -S . -B $(BUILD_WEB) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=MinSizeRel \
	    -DQUORVEL_WEB_DEPS=$(abspath $(QUORVEL_WEB_DEPS)) -DQUORVEL_NATIVE_ASSETS=$(abspath $(BUILD))/assets

web: deps web-deps $(BUILD)/build.ninja $(BUILD_WEB)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target qv_assets
	@# emcc's JavaScript optimiser needs Debian's node-acorn, where a node not built by Debian does not look.
	NODE_PATH=$${NODE_PATH:+$$NODE_PATH:}/usr/share/nodejs cmake --build $(BUILD_WEB) -j $(JOBS)

# The page at http://127.0.0.1:8000/, its files compressed for a browser that takes gzip.
.PHONY: serve-web
serve-web: web
	node web/serve.mjs $(BUILD_WEB) 8000

# The page of `make web` in headless Chromium: a round played by touch, its progress kept across a reload,
# storage refused. Debian's chromium (deps.sh web) and playwright-core at the version of package-lock.json.
.PHONY: test-web
test-web: web
	cd tests/web && npm ci --prefer-offline --no-audit --no-fund
	node tests/web/web_test.mjs

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ) $(BUILD_WEB)
