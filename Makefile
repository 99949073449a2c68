# Set-up commands: `make run` and `make test`. Both install what is missing first:
# `make run` what building and running need, `make test` the test tools too.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
TSAN_BUILD ?= build-tsan
BENCH_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: run test deps test-deps build build-tests lint format sanitize tsan bench fuzz fuzz-build fuzz-smoke samples art screenshots clean build-arm64 test-arm64 compare-arm64

deps:
	@tools/install-deps.sh

test-deps:
	@tools/install-deps.sh --test

# The tests and benchmarks are built when GoogleTest and Google Benchmark are there,
# as after a `make test`; `make test` asks for them.
build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN)
	cmake --build $(BUILD) -j $(JOBS)

# CI's build treats a warning as an error, so none lands; a user's build only reports them.
# CI's has no debug information either: nobody reads it there, and it took a fifth of the
# build's time.
WERROR := $(if $(CI),ON,OFF)
CI_BUILD_TYPE := $(if $(CI),-DCMAKE_BUILD_TYPE=Release)

build-tests: test-deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DGLISSANDO_TESTS=ON -DGLISSANDO_WERROR=$(WERROR) $(CI_BUILD_TYPE)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/host/desktop/glissando $(ARGS)

# clang-format's layout and clang-tidy's findings; quiet when the tree is clean.
lint: build-tests
	@tools/lint.sh $(BUILD)

# Applies clang-format to every C++ and Java file git tracks.
format:
	git ls-files -- '*.cpp' '*.h' '*.java' | xargs clang-format -i

# The lint, every test, then the tests that host no JVM once more under ASan and UBSan,
# the tests of the engine's threads under ThreadSanitizer, then a short run of every fuzzer.
test: build-tests
	@tools/lint.sh $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitize
	$(MAKE) --no-print-directory tsan
	$(MAKE) --no-print-directory fuzz-smoke

# The Debian package, checked by the tool that owns each part of it: lintian the package,
# appstreamcli its AppStream metadata, desktop-file-validate its menu entry, each as the
# package installs them. Any error or warning fails (desktop-file-validate says either
# with exit code 0).
PACKAGE_DIR := $(BUILD)/package-check
package-check: build-tests
	rm -rf $(PACKAGE_DIR) && mkdir -p $(PACKAGE_DIR)
	cd $(BUILD) && cpack -G DEB -B $(abspath $(PACKAGE_DIR))
	dpkg-deb -x $(PACKAGE_DIR)/glissando_*.deb $(PACKAGE_DIR)/root
	lintian --fail-on error,warning --display-info $(PACKAGE_DIR)/glissando_*.deb
	appstreamcli validate --no-net --strict $(PACKAGE_DIR)/root/usr/share/metainfo/org.glissando.Glissando.metainfo.xml
	@said=$$(desktop-file-validate $(PACKAGE_DIR)/root/usr/share/applications/org.glissando.Glissando.desktop 2>&1); \
		echo "$${said:-desktop-file-validate: no error or warning}"; [ -z "$$said" ]

sanitize: test-deps
	cmake -S . -B $(SAN_BUILD) $(CMAKE_GEN) -DGLISSANDO_TESTS=ON -DGLISSANDO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(SAN_BUILD) -j $(JOBS) --target tests
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) -LE jvm

# The suite cross-built for arm64 (cmake/aarch64-linux-gnu.cmake) and run under qemu,
# less the tests that host a JVM or talk to a JACK server (see README). Not part of
# `make test`: it installs a foreign architecture and is slow under emulation.
ARM64_BUILD ?= build-arm64
build-arm64:
	@tools/install-deps.sh --arm64
	cmake -S . -B $(ARM64_BUILD) $(CMAKE_GEN) -DGLISSANDO_TESTS=ON -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
	cmake --build $(ARM64_BUILD) -j $(JOBS)

test-arm64: build-arm64
	ctest --test-dir $(ARM64_BUILD) --output-on-failure -j $(JOBS) -LE 'jvm|jack'

# The offscreen program's sound and picture on arm64 against the x86 build's.
compare-arm64: build-tests build-arm64
	tools/arm64/compare-offscreen.sh $(BUILD) $(ARM64_BUILD)

# The tests of the engine's threads under ThreadSanitizer: only the test binaries
# labelled "threads" and what they link are built there.
TSAN_TESTS := stage_render_test stage_audio_test stage_runtime_test host_media_test file_syncer_test
tsan: test-deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DGLISSANDO_TESTS=ON -DGLISSANDO_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -L threads

bench: test-deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DGLISSANDO_TESTS=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	cmake --build $(BENCH_BUILD) --target run-bench

# libFuzzer comes with clang: the fuzzers get a build folder of their own, and only they
# and what they link are built there.
fuzz-build:
	@tools/install-deps.sh --test clang-14 libclang-rt-14-dev
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DGLISSANDO_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DGLISSANDO_FUZZ_SECONDS=$(FUZZ_SECONDS) -DGLISSANDO_FUZZ_SMOKE_SECONDS=$(FUZZ_SMOKE_SECONDS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

# Every fuzzer for FUZZ_SECONDS each, one after another, its progress on the terminal.
fuzz: fuzz-build
	cmake --build $(FUZZ_BUILD) --target run-fuzz

# Every fuzzer for FUZZ_SMOKE_SECONDS, side by side, one line each unless one finds something.
fuzz-smoke: fuzz-build
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-smoke

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)

# Content tools, run by hand: their results are committed.
samples: build
	assets/samples/render.sh $(BUILD)/tools/KeySampleTool

art: build
	cmake --build $(BUILD) --target art

# Retakes the screenshots in docs/ with the real program, offscreen.
screenshots: build
	data=$$(mktemp -d) && $(BUILD)/host/desktop/glissando --offscreen --script docs/screens.script --data-dir $$data && rm -rf $$data
