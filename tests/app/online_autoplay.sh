#!/bin/bash
# The online game end to end, headless, against the backend inside the game, from an empty data
# folder: `vantorra --headless --autoplay --online` logs in, presses Play, plays, sends "gameOver"
# and prints the profile's change.
#   online_autoplay.sh play VANTORRA CONTENT WORK: one session; the run is credited.
# Each session's mech falls by its third stage at the latest, so the runs stay short.
#   online_autoplay.sh kill VANTORRA CONTENT WORK: a session killed with SIGKILL in the middle of
#     its run, then a second one, which is offered the saved run, resumes it and has it credited.
# The backend is the shipped one: its clock follows the game's simulated time, so it sees each run
# take as long as it was played.
set -u
mode=$1 exe=$2 content=$3 work=$4

fail() {
  echo "FAIL: $*"
  exit 1
}

# expect LOG PATTERN: the log has a line matching the extended pattern.
expect() {
  grep -Eq -- "$2" "$1" || { cat "$1"; fail "no line matching '$2'"; }
}

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
export VANTORRA_CONTENT="$content"
data="$work/data"

session() {  # session LOG ARGS...: one session in the foreground; its exit status
  local log=$1
  shift
  "$exe" --headless --autoplay --online --data-dir "$data" --fall-at-stage 3 "$@" >"$log" 2>&1
}

case "$mode" in
play)
  session "$work/play.log" || { cat "$work/play.log"; fail "the session failed"; }
  expect "$work/play.log" '^vantorra: online: logged in; level 1, xp 0, .*energy 20'
  expect "$work/play.log" '^vantorra: online: Play on the maps screen'
  expect "$work/play.log" '^vantorra: online: run started; energy 20 -> 15'
  expect "$work/play.log" '^vantorra: online: results at stage [0-9]+'
  expect "$work/play.log" '^vantorra: online: back in the menu; gameOver accepted; .*xp 500,.*energy 15'
  expect "$work/play.log" '^vantorra: autoplay online .*gameOver accepted; profile change: xp \+500, .*energy -5'
  ;;
kill)
  first="$work/first.log"
  # God mode: the first run must still be going when it is killed.
  "$exe" --headless --autoplay --online --god --data-dir "$data" >"$first" 2>&1 &
  pid=$!
  for _ in $(seq 2400); do
    grep -q '^vantorra: online: stage 2$' "$first" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^vantorra: online: stage 2$' "$first" || { kill -9 "$pid" 2>/dev/null; cat "$first"; fail "the run never reached stage 2"; }
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  grep -q 'online: results' "$first" && { cat "$first"; fail "the run ended before it was killed"; }

  second="$work/second.log"
  session "$second" || { cat "$second"; fail "the session after the kill failed"; }
  expect "$second" '^vantorra: online: resumed the saved run at stage [1-9][0-9]*$'
  expect "$second" '^vantorra: online: run started; energy 15 -> 15'
  expect "$second" '^vantorra: online: back in the menu; gameOver accepted'
  grep -q 'Play on the maps screen' "$second" && fail "the second session pressed Play instead of resuming"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "PASS"
