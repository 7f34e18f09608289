# The Debian packages each command needs; sourced by run.sh, test.sh and the other scripts.
# shellcheck shell=bash
PACCHETTI_BUILD=(g++ cmake make pkg-config liballegro4-dev libx11-dev libxext-dev libpng-dev libgif-dev)
# msgfmt compiles the message catalogues; a build without it still builds the programs.
PACCHETTI_BUILD+=(gettext)
PACCHETTI_TEST=(libgtest-dev xvfb openbox xdotool x11-apps x11-utils imagemagick libx11-dev libxtst-dev dpkg-dev file valgrind clang-format clang-tidy)
# The second compiler of test.sh's compile-only build, the package checks (lintian,
# hardening-check from devscripts), the manual-page renderer, and the validators of the menu
# entries and the AppStream description.
PACCHETTI_TEST+=(clang lintian devscripts man-db groff-base desktop-file-utils appstream)
# The sources of the locales the language and number tests make for themselves (localedef).
PACCHETTI_TEST+=(locales)
# Two more window managers, each of which maps a new window in its own way, for the window
# destroyed while it is being mapped.
PACCHETTI_TEST+=(fluxbox metacity)
# What only a benchmark needs: weston, headless, with its Xwayland (bench/inattivo.sh).
PACCHETTI_BENCH=(weston xwayland)
