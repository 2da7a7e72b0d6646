# shellcheck shell=bash
# What ./run, ./run-tests and .ci/run share: installing packages, building, and starting a 32-bit program.
# Everything here reports on standard error and leaves standard input alone, for those belong to the program
# that is about to run. The caller sets `root` to the top of the source tree.
: "${root:?}"

build_packages=(g++-multilib cmake ninja-build pkg-config
    libx11-dev:i386 libcairo2-dev:i386 libfontconfig-dev:i386 fonts-liberation fonts-urw-base35)
test_packages=(libgtest-dev:i386 python3 xvfb xdotool xclip x11-utils xrestop openbox poppler-utils)

say() { echo "vorn: $*" >&2; }

fail() {
    say "$@"
    exit 1
}

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

kernel_starts_32_bit_programs() {
    /lib/ld-linux.so.2 --version &>/dev/null
}

# Prints those of the given Debian packages that are not installed.
missing_packages() {
    local installed package
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package} ${Package}:${Architecture}\n' "$@" 2>/dev/null) || true
    for package; do
        grep -q "^installed.* ${package//./\\.}\( \|$\)" <<<"$installed" || echo "$package"
    done
}

install_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -gt 0 ] || return 0
    say "installing ${missing[*]}"
    {
        as_root dpkg --add-architecture i386 &&
            as_root apt-get update -qq &&
            as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    } </dev/null >&2 || fail "could not install ${missing[*]}"
}

# Without apt we cannot install anything, but can still say what to get.
require_commands() {
    local command missing=()
    for command; do
        command -v "$command" >/dev/null || missing+=("$command")
    done
    [ ${#missing[@]} = 0 ] || fail "please install: ${missing[*]}" \
        "(building also needs the 32-bit development files of libstdc++, Xlib, cairo and fontconfig)"
}

is_debian() { command -v apt-get >/dev/null && command -v dpkg-query >/dev/null; }

set_up_for_building() {
    if is_debian; then
        install_packages "${build_packages[@]}"
        kernel_starts_32_bit_programs || install_packages qemu-user
    else
        require_commands g++ cmake ninja pkg-config
        kernel_starts_32_bit_programs || require_commands qemu-i386
    fi
}

set_up_for_testing() {
    set_up_for_building
    if is_debian; then
        install_packages "${test_packages[@]}"
    else
        require_commands python3 Xvfb xdotool xclip xwininfo xrestop openbox pdftoppm
    fi
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    (cd "$root" && cmake --preset "$preset" --log-level=WARNING >/dev/null &&
        cmake --build --preset "$preset" ${1:+--target "$@"}) </dev/null >&2 || fail "the $preset build failed"
}
