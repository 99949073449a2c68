#!/usr/bin/env bash
# Installs the Debian packages that are missing: those that building and running the
# program need, with --test also the test, benchmark and packaging tools, and any
# package named after the options; with --arm64 the test tools and what cross-building
# for arm64 and running it under emulation need (the arm64 architecture is added to dpkg
# first). As root directly, otherwise through sudo; the command is printed before it runs.
#   tools/install-deps.sh [--test | --arm64] [PACKAGE...]
set -euo pipefail

run_packages=(
    g++ cmake ninja-build pkg-config make
    libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libjpeg-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev
    jackd2 libjack-jackd2-dev librtmidi-dev
    libmp3lame-dev libmpg123-dev nlohmann-json3-dev libpugixml-dev libstb-dev
    fonts-liberation fonts-wqy-microhei
    openjdk-17-jdk-headless
)

test_packages=(
    libgtest-dev libgmock-dev googletest libbenchmark-dev clang-format clang-tidy
    python3-mido python3-mutagen fluidsynth musescore-general-soundfont
    xvfb xauth strace
    dpkg-dev file lintian appstream desktop-file-utils
)

# The arm64 builds of every library the project links, and an arm64 Java runtime for the
# offscreen program; the multiarch -dev packages must match the versions of the host's.
arm64_packages=(
    crossbuild-essential-arm64 qemu-user-static
    libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libsdl2-image-dev:arm64 libjpeg-dev:arm64 libsdl2-ttf-dev:arm64
    libfontconfig-dev:arm64 libx11-dev:arm64 libjack-jackd2-dev:arm64 librtmidi-dev:arm64
    libmp3lame-dev:arm64 libmpg123-dev:arm64 libpugixml-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64 openjdk-17-jre-headless:arm64
)

packages=("${run_packages[@]}")
arm64=false
case "${1:-}" in
--test)
    shift
    packages+=("${test_packages[@]}")
    ;;
--arm64)
    shift
    packages+=("${test_packages[@]}" "${arm64_packages[@]}")
    arm64=true
    ;;
esac
packages+=("$@")

# A name without an architecture means the machine's own (or "all"): with arm64 builds
# beside them, the arm64 instance alone must not count for it.
native=$(dpkg --print-architecture)
installed() {
    case "$1" in
    *:*) dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q "^install ok installed$" ;;
    *) dpkg-query -W -f='${Status} ${Architecture}\n' "$1" 2>/dev/null | grep -qE "^install ok installed ($native|all)$" ;;
    esac
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# sudo drops the environment, so the frontend goes through env; jackd2 asks whether
# to allow realtime scheduling: no, as the installer's own default answers.
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
as_root=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive)
run() { echo "+ $*"; "$@"; }
echo "jackd2 jackd/tweak_rt_limits boolean false" | run "${as_root[@]}" debconf-set-selections
if $arm64 && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    run "${as_root[@]}" dpkg --add-architecture arm64
fi
run "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
# One call for all of them: apt resolves JACK and SDL_mixer's dependencies together
# (installing jackd2 apart could remove libsdl2-mixer-dev).
run "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"

lost=()
for p in "${packages[@]}"; do
    installed "$p" || lost+=("$p")
done
if [ ${#lost[@]} -ne 0 ]; then
    echo "install-deps: still not installed after apt-get: ${lost[*]}" >&2
    exit 1
fi
