# Sourced by the benchmarks that time a window: a scratch folder ($work) and
# one Xvfb server for the whole run, its screen written to $work/fb (-fbdir)
# so a window's pixels can be read without a client; -noreset keeps it as it
# is between the programs. Exports DISPLAY; both go at exit.
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/fb"
mkfifo "$work/ready"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp -fbdir "$work/fb" 3>"$work/ready" 2>"$work/xvfb.log" &
server=$!
read -r -t 10 number <"$work/ready" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$number
