#!/usr/bin/env bash
# Installs what is missing, builds what the game needs (no test or benchmark)
# and starts it from its game folder (build/game/).
#   ./scripts/run.sh [ARGS...]           the adventure (KXN2, its two libraries, the sample content)
#   ./scripts/run.sh --match3 [ARGS...]  the match-three game on its own (KestrelCross3Game), with
#                                        the local tournament and web service running beside it
set -euo pipefail
cd "$(dirname "$0")/.."
game=adventure
if [ "${1:-}" = "--match3" ]; then
  game=match3
  shift
fi
./scripts/deps.sh
# The game needs a display: over ssh or from a service there is none.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run.sh: there is no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set);" \
       "start it from a desktop session" >&2
  exit 1
fi
cmake -S . -B build -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=24 >/dev/null
if [ "$game" = adventure ]; then
  cmake --build build -j "$(nproc)" --target KXN2 KestrelCross3 VelaAPI content
  cd build/game
  exec ./KXN2 "$@"
fi

# ---- the match-three game on its own ------------------------------------
service=KX3LocalService
targets=(KestrelCross3Game content)
if cmake --build build --target help | grep -q "^$service:"; then targets+=("$service"); fi
cmake --build build -j "$(nproc)" --target "${targets[@]}"
cd build/game
# The user's folders, as the game finds them (its files go under the
# distributor's folder, named after the program).
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
game_home=$data_home/Tovo/KestrelCross3Game
service_home=$data_home/Tovo/$service
settings=$game_home/cfg/distributor.cfg

# Makes each missing folder of the path below the user's data folder
# private to the user (mkdir -p -m gives only the last one that mode).
private_folder() {
  local path=$data_home part
  mkdir -p "$data_home"
  local rest=${1#"$data_home"/}
  local IFS=/
  for part in $rest; do
    path=$path/$part
    [ -d "$path" ] || mkdir -m 700 "$path"
  done
}

# Starts the local service from the game folder with its data in the user's
# folder and waits until it listens: SERVICE_PID and SERVICE_PORT are set.
start_local_service() {
  local port_file=$service_home/port
  private_folder "$service_home"
  rm -f "$port_file"
  "./$service" --data-dir "$service_home" --port-file "$port_file" &
  SERVICE_PID=$!
  local tries
  for tries in $(seq 100); do
    [ -s "$port_file" ] && break
    if ! kill -0 "$SERVICE_PID" 2>/dev/null; then
      echo "run.sh: the local service ended at its start (see the lines above)" >&2
      return 1
    fi
    sleep 0.1
  done
  SERVICE_PORT=$(head -n 1 "$port_file" 2>/dev/null || true)
  if ! [[ $SERVICE_PORT =~ ^[0-9]+$ ]]; then
    echo "run.sh: the local service wrote no port into $port_file within 10 seconds" >&2
    return 1
  fi
}

stop_local_service() {
  if [ -n "${SERVICE_PID:-}" ]; then
    kill -TERM "$SERVICE_PID" 2>/dev/null || true
    wait "$SERVICE_PID" 2>/dev/null || true
    SERVICE_PID=
  fi
}

# The user's copy of the distributor settings, which the game reads before
# the game folder's: the shipped file with the tournament and the web
# services pointed at the local service on 127.0.0.1, and connections
# allowed.  Written private to the user, whole or not at all.
write_local_settings() {
  local port=$1
  private_folder "$game_home/cfg"
  local temporary
  temporary=$(mktemp "$game_home/cfg/.distributor.cfg.XXXXXX")
  awk -v port="$port" '
    function finish() {
      if (section == "webupdater" && !web) { print "updatehost=127.0.0.1"; print "trackhost=127.0.0.1"; print "port=" port; web = 1 }
    }
    /^\[/ { finish(); section = tolower(substr($0, 2, index($0, "]") - 2)) }
    section == "distributor" && /^canConnect=/ { print "canConnect=1"; next }
    section == "tournament" && /^host=/ { print "host=127.0.0.1"; next }
    section == "tournament" && /^port=/ { print "port=" port; next }
    section == "webupdater" && /^(updatehost|trackhost|port)=/ { next }
    { print }
    END {
      finish()
      if (!web) { print ""; print "# The local service."; print "[webupdater]"; print "updatehost=127.0.0.1"; print "trackhost=127.0.0.1"; print "port=" port }
    }' cfg/distributor.cfg >"$temporary"
  chmod 600 "$temporary"
  mv -f "$temporary" "$settings"
}

SERVICE_PID=
trap stop_local_service EXIT
if [ -x "./$service" ]; then
  start_local_service
  write_local_settings "$SERVICE_PORT"
else
  # Without the service the game plays offline, on the shipped settings.
  echo "run.sh: $service is not built; the game runs without the tournament and the web services" >&2
  rm -f "$settings"
fi
status=0
./KestrelCross3Game "$@" || status=$?
exit "$status"
