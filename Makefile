# The two everyday commands: `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= debug
BUILD_DIR = $(if $(filter debug,$(PRESET)),build,build-$(PRESET))
# `make install` and `make package` ship a release build unless PRESET is given.
PREFIX ?= /usr/local
SHIP_PRESET = $(if $(filter file,$(origin PRESET)),release,$(PRESET))

.PHONY: setup configure build run test test-asan test-tsan soak bench fuzz format clean install package web test-web

setup:
	@bash scripts/setup

configure: setup
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/bin/keyhole $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

test-tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

# The game in a browser: build-web/ holds the page (index.html, .js, .wasm, .data, manifest and
# icons), ready to serve as static files. The desktop build comes first: it makes the voice clips
# the page packs, and test-web compares the page's pictures with the desktop's.
WEB_DIR = build-web
# emscripten's JS tools find Debian's node modules (acorn) there whichever node runs them.
web: build
	@bash scripts/setup web
	@JOBS=$(JOBS) bash scripts/web-deps $(WEB_DIR)
	@emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEYHOLE_TESTS=OFF \
	  -DKEYHOLE_BENCH=OFF >$(WEB_DIR)/configure.log 2>&1 || (cat $(WEB_DIR)/configure.log; exit 1)
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS)

# Plays the page in headless Chromium at a phone's viewport, by touch (scripts/test-web).
test-web: web
	@bash scripts/test-web $(WEB_DIR)

# The long save soak: the game killed during saves, SOAK_ROUNDS times or for SOAK_SECONDS.
SOAK_ROUNDS ?= 3000
SOAK_SECONDS ?= 600
soak: build
	KEYHOLE_SOAK_ROUNDS=$(SOAK_ROUNDS) KEYHOLE_SOAK_SECONDS=$(SOAK_SECONDS) \
	  ./$(BUILD_DIR)/bin/game_tests --gtest_filter='SaveSoak.*'

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@for b in build-release/bin/bench_*; do echo "== $$b"; $$b; done

# Runs every fuzz target for FUZZ_SECONDS each (clang, libFuzzer), FUZZ_PARALLEL at a time,
# stopping a target early after FUZZ_RUNS executions when that is given; see fuzz/README.md.
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= -1
FUZZ_PARALLEL ?= 1
FUZZ_TARGETS = save_document protected_file scene template asset services_file remote_document picture promotion_document
fuzz:
	@$(MAKE) --no-print-directory build PRESET=fuzz
	@printf '%s\n' $(FUZZ_TARGETS) | \
	  xargs -P $(FUZZ_PARALLEL) -I{} scripts/fuzz-one {} $(FUZZ_SECONDS) $(FUZZ_RUNS)

install:
	@$(MAKE) --no-print-directory build PRESET=$(SHIP_PRESET)
	cmake --install $(if $(filter debug,$(SHIP_PRESET)),build,build-$(SHIP_PRESET)) --prefix $(PREFIX) --strip

package:
	@$(MAKE) --no-print-directory build PRESET=$(SHIP_PRESET)
	cd $(if $(filter debug,$(SHIP_PRESET)),build,build-$(SHIP_PRESET)) && cpack

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-release build-asan build-tsan build-fuzz build-web
