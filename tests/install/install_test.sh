#!/usr/bin/env bash
# Installs the build into a temporary prefix, then uses the three deliverables from that prefix
# alone: in a private mount namespace the build tree is covered by an empty folder and the prefix
# is read-only, as an install under /usr is for its users.
#   - the prefix holds what each program loads, with $ORIGIN run paths only;
#   - the README's example compiles with pkg-config from the prefix and logs in to the emulator;
#   - a host of the installed SDK gets whole and decoded frames of the RTSP test peer's stream;
#   - a host of the installed decoder decodes an H.264 clip;
#   - the installed batch tool starts offscreen, reads the settings the user keeps in the XDG
#     folder, finds its skin and templates, and runs the IP change against the emulator.
# Needs: QB_SOURCE_DIR, QB_BINARY_DIR, GRAVLIN_DRIVER (set by ctest); the mounts need root or,
# for another user, a user namespace of its own.
set -euo pipefail

src=${QB_SOURCE_DIR:?} build=${QB_BINARY_DIR:?}
python=/usr/bin/python3
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ "${1:-}" != --inside ]]; then
  work=$(mktemp -d -t install-test.XXXXXX)
  peers=()
  cleanup() {
    for pid in "${peers[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
  }
  trap cleanup EXIT
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }

  # Peers, from the source tree. Each ends when its standard input closes: a pipe only this
  # script holds open.
  mkfifo "$work/hold"
  exec {hold}<>"$work/hold"
  start_peer() {  # name, arguments of python; sets peer_line to the peer's first line
    local name=$1 line=""
    shift
    (cd "$src/tests/peers" && exec "$python" "$@" {hold}>&-) <"$work/hold" >"$work/$name.out" 2>"$work/$name.err" &
    peers+=("$!")
    for ((i = 0; i < 600; ++i)); do
      [[ -s "$work/$name.out" ]] && IFS= read -r line <"$work/$name.out"
      [[ -n "$line" ]] && { peer_line=$line; return 0; }
      kill -0 "${peers[-1]}" 2>/dev/null || break
      sleep 0.05
    done
    cat "$work/$name.err" >&2
    fail "the peer $name did not start"
  }
  start_peer devsim -m devsim --devices 4 --exit-on-stdin-eof
  announce=$peer_line
  start_peer rtsp rtsp/gst_rtsp_peer.py --user admin --password admin123
  [[ "$peer_line" =~ ^PORT\ ([0-9]+)$ ]] || fail "RTSP peer said: $peer_line"
  export RTSP_PORT=${BASH_REMATCH[1]}
  DEVICE_PORTS=$("$python" -c 'import json,sys; print(*[d["port"] for d in json.loads(sys.argv[1])["devices"]])' "$announce")
  export DEVICE_PORTS

  # The decoder's clip: a moving pattern, I and P pictures with one reference, as it decodes.
  "$python" -c 'import sys
w, h = 320, 240
with open(sys.argv[1], "wb") as f:
    for n in range(30):
        f.write(bytes(((x + 3 * n) ^ (y + n)) & 255 for y in range(h) for x in range(w)))
        f.write(bytes((128 + x + n) & 255 for _ in range(2) for y in range(h // 2) for x in range(w // 2)))' "$work/clip.yuv"
  x264 --quiet --threads 1 --input-res 320x240 --profile main --bframes 0 --ref 1 --weightp 0 --keyint 12 \
    --no-scenecut --aud -o "$work/clip.h264" "$work/clip.yuv" 2>/dev/null || fail "x264"
  # shellcheck disable=SC2086
  "$python" "$src/tests/Main/batch/engine_fixture.py" "$work/batch.xlsx" $DEVICE_PORTS "$work/firmware.bin"
  cp "${GRAVLIN_DRIVER:?}" "$work/driver.so"
  # The user's own settings: Chinese texts, so that the tool shows it read them.
  mkdir -p "$work/xdg-config/gravlin"
  printf '<Setting><UIConfig><Language value="1"/></UIConfig></Setting>\n' >"$work/xdg-config/gravlin/config.xml"

  export WORK=$work PREFIX=$prefix
  cd "$work"
  as_root=()
  [[ $(id -u) -eq 0 ]] || as_root=(--map-root-user)
  unshare "${as_root[@]}" --mount --propagation private "$BASH" "${BASH_SOURCE[0]}" --inside {hold}>&-
  echo "PASS"
  exit 0
fi

# ---- inside the private mount namespace ----
mount -t tmpfs -o ro none "$build"
mount --bind "$PREFIX" "$PREFIX"
mount -o remount,ro,bind "$PREFIX"
[[ -z "$(ls -A "$build")" ]] || fail "the build tree is still visible"
touch "$PREFIX/probe" 2>/dev/null && fail "the prefix is writable"

pc=$(find "$PREFIX" -name quenbry.pc) && [[ -n "$pc" ]] || fail "no quenbry.pc"
libdir=$(dirname "$(dirname "$pc")")
export PKG_CONFIG_PATH=$libdir/pkgconfig
read -r -a ports <<<"$DEVICE_PORTS"
unset DISPLAY WAYLAND_DISPLAY

echo "== installed files"
(cd "$PREFIX" && find . \( -type f -o -type l \) | sort)
for f in "$libdir/libquenbry.so" "$libdir/libostryplay.so" "$libdir/libvidrak.so" "$libdir/libd3d9soft.so" \
         "$libdir/libopencl_dx9.so" "$libdir/libostrylog.so" "$libdir/pkgconfig/vidrak.pc" \
         "$PREFIX/include/quenbry/quenbry.h" "$PREFIX/include/vidrak/vidrak.h" \
         "$libdir/gravlin/libostrynet.so" "$libdir/gravlin/libostrycfg.so" "$libdir/gravlin/config.xml" \
         "$libdir/gravlin/Style.css" "$libdir/gravlin/Lang_0.xml" "$libdir/gravlin/Lang_1.xml" \
         "$libdir/gravlin/GravlimTemplet.xlsx" "$libdir/gravlin/批量操作模板.xlsx" \
         "$libdir/gravlin/Operation Manual.html" "$libdir/gravlin/Skin/main.ico" \
         "$PREFIX/share/icons/hicolor/48x48/apps/gravlin.png"; do
  [[ -f "$f" ]] || fail "not installed: $f"
done
[[ -x "$PREFIX/bin/gravlin" ]] || fail "no gravlin in bin"
desktop-file-validate "$PREFIX/share/applications/gravlin.desktop" || fail "desktop entry"
# Run paths: none, or relative to the file itself.
while IFS= read -r -d '' f; do
  if head -c4 "$f" | grep -q ELF; then
    path=$(readelf -d "$f" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p')
    [[ -z "$path" || "$path" == '$ORIGIN'* ]] || fail "$f has the run path $path"
  fi
done < <(find "$PREFIX" -type f -print0)
! grep -rIl -- "$build" "$PREFIX" || fail "files above name the build tree"

echo "== the README's example"
sed -n '/<!-- example: login-and-time -->/,/<!-- end of example -->/p' "$src/README.md" | sed '1,2d;$d' | sed '$d' \
  >"$WORK/readme_example.c"
# shellcheck disable=SC2046
cc -o "$WORK/readme_example" "$WORK/readme_example.c" $(pkg-config --cflags --libs quenbry) -Wl,-rpath,"$libdir"
clock=$("$WORK/readme_example" 127.0.0.1 "${ports[0]}" admin admin123) || fail "the example did not log in"
[[ "$clock" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "the example printed: $clock"
echo "$clock"

echo "== live view through the installed SDK"
# shellcheck disable=SC2046
cc -o "$WORK/live_view_probe" "$src/tests/install/live_view_probe.c" $(pkg-config --cflags --libs quenbry) \
  -lpthread -Wl,-rpath,"$libdir"
view=$("$WORK/live_view_probe" 127.0.0.1 "${ports[0]}" admin admin123 "$RTSP_PORT") || fail "live view: $view"
[[ "$view" == *" 320x240" ]] || fail "live view decoded: $view"
echo "$view"

echo "== decoding with the installed Vidrak"
# shellcheck disable=SC2046
cc -o "$WORK/vidrak_probe" "$src/tests/install/vidrak_probe.c" $(pkg-config --cflags --libs vidrak) \
  -Wl,-rpath,"$libdir"
# (the decoder prints its adapter search on standard output: the probe's own line comes last)
decoded=$(ASAN_OPTIONS=use_sigaltstack=0 LSAN_OPTIONS=suppressions=$src/tests/Vidrak/lsan.supp \
  "$WORK/vidrak_probe" "$WORK/clip.h264" 320 240 | tail -n1) || fail "decoding: $decoded"
[[ "$decoded" =~ ^units\ 30\ pictures\ 30\ luma\ ([0-9]+)$ ]] && ((BASH_REMATCH[1] > 0)) || fail "decoded: $decoded"
echo "$decoded"

echo "== the installed batch tool"
text() {  # the Chinese text of an English key, from the installed language table
  "$python" -c 'import sys, xml.etree.ElementTree as E
print(next(t.get("value") for t in E.parse(sys.argv[1]).getroot() if t.get("name") == sys.argv[2]))' \
    "$libdir/gravlin/Lang_1.xml" "$1"
}
asan=()
# The driver is preloaded ahead of the sanitizer runtime the tool links.
[[ "${QB_SANITIZERS:-0}" == 1 ]] &&
  asan=(ASAN_OPTIONS=verify_asan_link_order=0 LSAN_OPTIONS=suppressions=$src/tests/install/lsan.supp)
status=0
env "${asan[@]}" PATH="$PREFIX/bin:$PATH" QT_QPA_PLATFORM=offscreen HOME="$WORK/home" \
  XDG_CONFIG_HOME="$WORK/xdg-config" XDG_DATA_HOME="$WORK/xdg-data" LD_PRELOAD="$WORK/driver.so" \
  GRAVLIN_DRIVER_REPORT="$WORK/report" GRAVLIN_DRIVER_SKIN="$libdir/gravlin/Skin" \
  GRAVLIN_DRIVER_WORKBOOK="$WORK/batch.xlsx" timeout 120 gravlin >"$WORK/gravlin.log" 2>&1 || status=$?
((status == 0)) || { cat "$WORK/gravlin.log" "$WORK/report"; fail "gravlin ended with $status"; }
cat "$WORK/report"
expected=$(printf '%s\n' "skin found" "template found $libdir/gravlin/批量操作模板.xlsx" \
  "message $(text "Attention")|$(text "Batch IP Modify done,please check excel.")")
[[ "$(cat "$WORK/report")" == "$expected" ]] || fail "the tool's run differs from: $expected"
results=$("$python" "$src/tests/Main/workbook/read_column.py" "$WORK/batch.xlsx" 4 8)
[[ "$results" == *"2	$(text "Setting Success")"* && "$results" == *"3	$(text "password error")"* ]] ||
  fail "workbook results: $results"
