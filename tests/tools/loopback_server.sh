# Sourced by the shell tests that run the game against the loopback server.

# start_loopback_server SERVER TREE START_STATE STATE_FILE LOG_DIR
# Starts the server on a free port with its state in STATE_FILE, sets
# $server_pid (the caller's EXIT trap stops it) and $port; ends the test with
# 1 when the server gives no port.
start_loopback_server() {
  # The port file exists before the server starts, so the first read of it
  # never fails however late the server's shell opens it.
  : >"$5/port"
  "$1" --server-tree "$2" --state "$4" --start "$3" >"$5/port" 2>"$5/server.log" &
  server_pid=$!
  port=""
  for _ in $(seq 200); do
    port="$(sed -n 's/^port \([0-9]*\)$/\1/p' "$5/port")"
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "the server gave no port: $(tail -3 "$5/server.log")"; exit 1; }
}


# play_walk RUN SCRIPT SECONDS
# One headless run of "$game" over "$data" against the server started above,
# its log in "$dir/RUN.log"; a run that does not end with 0 sets fail=1.
play_walk() {
  local rc=0
  "$game" --resources "$resources" --seconds "$3" --data-dir "$data" --input "$2" \
    --set "url.api=\"http://127.0.0.1:$port/\"" --set "url.resource=\"http://127.0.0.1:$port/\"" \
    --set net.allow_loopback_http=true >"$dir/$1.log" 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || { echo "$1: exit code $rc: $(tail -3 "$dir/$1.log")"; fail=1; }
}

# ends_in RUN SCENE WHERE
# Sets fail=1 unless run RUN ended in scene SCENE, saying "RUN: the run does
# not end in WHERE" with the run's last log line.
ends_in() {
  grep -q "^\[info\] run ended: .*, scene $2," "$dir/$1.log" ||
    { echo "$1: the run does not end in $3: $(tail -1 "$dir/$1.log")"; fail=1; }
}

# no_error RUN
# Sets fail=1 when run RUN logged an error, and shows the first one.
no_error() {
  if grep -q '^\[error\]' "$dir/$1.log"; then
    echo "$1: an error: $(grep -m 1 '^\[error\]' "$dir/$1.log")"
    fail=1
  fi
}
