# Sourced by the shell tests that run the game against the loopback server.

# start_loopback_server SERVER TREE START_STATE STATE_FILE LOG_DIR
# Starts the server on a free port with its state in STATE_FILE, sets
# $server_pid (the caller's EXIT trap stops it) and $port; ends the test with
# 1 when the server gives no port.
start_loopback_server() {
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

