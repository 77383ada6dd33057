# shellcheck shell=bash
# What the scripts of tools/ and bench/ share: the display a run draws on,
# the sanitizer build's settings, times as text, and the figures of a
# timedemo's report. Sourced (source "$root/tools/lib.sh"), never run; it
# only defines functions.
[ "${BASH_SOURCE[0]}" != "$0" ] || { echo "tools/lib.sh is sourced by the scripts, not run" >&2; exit 2; }

# --- The display ---

# software_rendering: what runs next draws with Mesa's software renderer and
# plays no sound, unless the caller chose otherwise (LIBGL_ALWAYS_SOFTWARE=0
# on a real display draws with its hardware).
software_rendering() {
  export LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-1} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}

# xvfb_command SIZE [-noreset]: sets the array xvfb to the command that runs
# a program under a new Xvfb (xvfb-run -a takes a free display number) with
# one 24-bit screen of SIZE (WIDTHxHEIGHT), and chooses Mesa's software
# renderer, the only one there. -noreset keeps the server as it is between
# clients, for a suite whose programs connect one after another.
# tools/export-parallel.sh sends this and display_command to its hosts in a
# GNU parallel command: they must hold no {} or {N}, which it would replace.
xvfb_command() {
  local server="-screen 0 $1x24"
  [ $# -lt 2 ] || server+=" $2"
  export LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-1}
  # shellcheck disable=SC2034  # the caller's
  xvfb=(xvfb-run -a -s "$server")
}

# display_command SIZE: sets the array display to what runs a program on a
# display: nothing where there is one ($DISPLAY), else xvfb_command SIZE's
# command.
display_command() {
  local xvfb=()
  [ -n "${DISPLAY:-}" ] || xvfb_command "$1"
  # shellcheck disable=SC2034  # the caller's
  display=(${xvfb[@]+"${xvfb[@]}"})
}

# --- The sanitizer build ---

# sanitizer_environment: the settings the sanitizer build's programs run
# with: leaks checked (less what tools/lsan.supp lists), the order of static
# initialisers checked, a failed allocation returned as null as it is
# without the sanitizer (see tools/fuzz.sh), undefined behaviour reported
# with its stack. Mesa's software driver stays loaded, so the state it keeps
# is not reported (see tools/lsan.supp).
sanitizer_environment() {
  local tools
  tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS="suppressions=\"$tools/lsan.supp\":print_suppressions=0"
  # shellcheck disable=SC2155,SC2012  # without the driver it stays empty and the run goes on
  export LD_PRELOAD=$(ls /usr/lib/*/dri/swrast_dri.so | head -1)
}

# --- Times as text, as halvane writes and reads them ---

# clock_ms M:SS:MMM: the time in milliseconds; nothing for other text.
clock_ms() {
  [[ $1 =~ ^([0-9]+):([0-9]+):([0-9]+)$ ]] || return 0
  echo $((10#${BASH_REMATCH[1]} * 60000 + 10#${BASH_REMATCH[2]} * 1000 + 10#${BASH_REMATCH[3]}))
}

# clock_text MS: "M:SS:MMM".
clock_text() {
  printf '%d:%02d:%03d' $(($1 / 60000)) $(($1 / 1000 % 60)) $(($1 % 1000))
}

# clock_after M:SS:MMM MS: the time MS milliseconds later, as M:SS:MMM; fails
# with a message for other text.
clock_after() {
  local ms
  ms=$(clock_ms "$1")
  [ -n "$ms" ] || { echo "not a time (M:SS:MMM): '$1'" >&2; return 1; }
  clock_text $((ms + $2))
}

# minutes_text SECONDS: "M:SS".
minutes_text() {
  printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

# --- Figures ---

# timedemo_median [FILE]: the median frame time in ms of a timedemo's report
# (FILE; without one, or -, standard input).
timedemo_median() {
  sed -nE 's/^Frame time \(ms\): mean [0-9.]+, median ([0-9.]+).*/\1/p' "$@"
}

# timedemo_sections [FILE]: the report's sections (FILE as above), one a line:
# "FROM-TO MEDIAN_MS FPS SLOWEST_SECOND ITS_MEAN_MS".
timedemo_sections() {
  sed -nE 's/^([0-9]+:[0-9]{2}:[0-9]{3}-[0-9]+:[0-9]{2}:[0-9]{3})  median ([0-9.]+) ms \(([0-9.]+) fps\)  slowest second ([0-9:]+), mean ([0-9.]+) ms$/\1 \2 \3 \4 \5/p' "$@"
}

# median: the median of the numbers on standard input, one a line (the
# mean of the middle two of an even count).
median() {
  sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
