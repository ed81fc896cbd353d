#!/usr/bin/env bash
# The Windows installer under Wine's msiexec, run as an administrator runs it: each scenario
# in a Wine prefix of its own, made afresh in the work folder, where C:\Program Files\Server
# is the server's program directory with the stand-in's nNOTES.dll, its server program and
# a notes.ini. Every run of msiexec is quiet (/qn) and logged into C:\logs.
#   install  into that folder: the add-ins are the zip's, byte for byte, and the folder is
#            remembered; a repair without PROGRAMDIR brings back a deleted add-in; removal
#            leaves the server's files as they were and no registry value
#   refuse   without PROGRAMDIR, with a folder that holds no nNOTES.dll and with one that
#            does not exist: refused, and nothing installed anywhere
#   upgrade  an older version's installer (made here by WriteInstaller.cmake from changed
#            DLLs) installed first is replaced in place by this one, given no PROGRAMDIR;
#            the older one is refused afterwards; removal leaves the server's files
# Usage: CheckInstaller.sh <scenario> <work folder> <installer> <unpacked zip folder> <cmake>
#            <WriteInstaller.cmake> <server file>...
set -u
export LC_ALL=C

readonly ADDINS=(nkivoEmBridge.dll nkivoDbHook.dll)
readonly KEY='HKLM\Software\Kivo\Server add-ins'
readonly UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# msiexec's "installation failed" (1603) as a Unix exit status, which keeps the low byte.
readonly REFUSED=$((1603 % 256))
readonly OLDER_VERSION=1.0.0
# The server's program directory, with a space in its name as under Program Files.
readonly SERVER='Program Files/Server'
readonly PROGRAMDIR='C:\Program Files\Server\'

scenario=$1 work=$2 installer=$3 zip_folder=$4 cmake=$5 write_installer=$6
shift 6
server_files=("$@")
# shellcheck source=SCRIPTDIR/../support/test-lib.sh
source "$(dirname "$0")/../support/test-lib.sh"

# msiexec <log name> <arguments>...: its exit status, its log kept.
msiexec() {
  local log=$1
  shift
  timeout 120 wine msiexec "$@" /qn /l*v "C:\\logs\\$log.txt" </dev/null >/dev/null 2>&1
}

product_code() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }'; }
is_registered() { wine reg query "$UNINSTALL_KEY\\$1" >/dev/null 2>&1; }
remembered_folder() {
  wine reg query "$KEY" /v ProgramDir 2>/dev/null | tr -d '\r' |
    awk '$1 == "ProgramDir" { sub(/^[^R]*REG_SZ[ \t]*/, ""); print }'
}
# The checksums of every file of the server's folder, by name.
server_state() { (cd "$drive/$SERVER" && find . -type f -exec sha256sum {} + | sort -k2); }
# Every add-in anywhere on the C: drive but the installers' own copies.
addins_on_drive() { (cd "$drive" && find . -path ./installers -prune -o -name 'nkivo*.dll' -print | sort); }

expect_installed_from() {
  local what=$1 source=$2 addin
  for addin in "${ADDINS[@]}"; do
    cmp -s "$source/$addin" "$drive/$SERVER/$addin" ||
      fail "$what: $PROGRAMDIR$addin is not the one of $source"
  done
  [[ $(remembered_folder) == "$PROGRAMDIR" ]] ||
    fail "$what: the registry remembers [$(remembered_folder)], not $PROGRAMDIR"
}

expect_nothing_installed() {
  local what=$1
  [[ -z $(addins_on_drive) ]] || fail "$what: add-ins on the drive: $(addins_on_drive | tr '\n' ' ')"
  [[ -z $(remembered_folder) ]] || fail "$what: the registry still remembers $(remembered_folder)"
  [[ $(server_state) == "$server_before" ]] || fail "$what: the server's files changed"
}

work_folder "$work"
WINEPREFIX=$work/wine WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
trap 'wineserver -k >/dev/null 2>&1' EXIT
timeout 120 wine wineboot --init </dev/null >/dev/null 2>&1 || {
  echo "FAIL: no Wine prefix in $work"
  exit 1
}
drive=$WINEPREFIX/drive_c
mkdir -p "$drive/$SERVER" "$drive/logs" "$drive/installers" "$drive/empty"
cp "${server_files[@]}" "$drive/$SERVER/"
printf 'EXTMGR_ADDINS=otherAddin\r\n' >"$drive/$SERVER/notes.ini"
cp "$installer" "$drive/installers/"
msi='C:\installers\'$(basename "$installer")
server_before=$(server_state)
code=$(product_code "$installer")
[[ -n $code ]] || fail "$installer names no ProductCode"

case $scenario in
  install)
    # The folder as an administrator may write it, without the final backslash.
    msiexec install /i "$msi" "PROGRAMDIR=${PROGRAMDIR%\\}" || fail "msiexec /i exited with $?"
    expect_installed_from install "$zip_folder"
    is_registered "$code" || fail "install: product $code is not registered"
    [[ $(addins_on_drive) == "./$SERVER/nkivoDbHook.dll"$'\n'"./$SERVER/nkivoEmBridge.dll" ]] ||
      fail "install: add-ins on the drive: $(addins_on_drive | tr '\n' ' ')"

    rm "$drive/$SERVER/nkivoDbHook.dll"
    # A repair (msiexec /fa on Windows; under Wine, /f does not find a per-machine product)
    # finds the folder by itself.
    msiexec repair /i "$msi" REINSTALL=ALL REINSTALLMODE=amus || fail "msiexec repair exited with $?"
    expect_installed_from repair "$zip_folder"

    msiexec remove /x "$msi" || fail "msiexec /x exited with $?"
    expect_nothing_installed remove
    ! is_registered "$code" || fail "remove: product $code is still registered"
    ;;
  refuse)
    for folder in '' 'C:\empty\' 'C:\missing\'; do
      status=0
      if [[ -z $folder ]]; then
        msiexec no-folder /i "$msi" || status=$?
      else
        msiexec "refuse-${folder:3:-1}" /i "$msi" "PROGRAMDIR=$folder" || status=$?
      fi
      ((status == REFUSED)) || fail "PROGRAMDIR=[$folder]: msiexec exited with $status, not $REFUSED"
      expect_nothing_installed "PROGRAMDIR=[$folder]"
      ! is_registered "$code" || fail "PROGRAMDIR=[$folder]: product $code is registered"
    done
    ;;
  upgrade)
    # The older version's DLLs: the zip's with a few bytes more, so that each replacement shows.
    older=$work/older
    older_top=kivo-addins-$OLDER_VERSION-windows-x64
    mkdir -p "$older/top/reproducible/$older_top" "$older/package"
    for addin in "${ADDINS[@]}"; do
      {
        cat "$zip_folder/$addin"
        printf 'older build'
      } >"$older/top/reproducible/$older_top/$addin"
    done
    if ! SOURCE_DATE_EPOCH=315532800 "$cmake" -DCPACK_KIVO_VERSION=$OLDER_VERSION \
      -DCPACK_ARCHIVE_ADDINS_FILE_NAME="$older_top" -DCPACK_TOPLEVEL_DIRECTORY="$older/top" \
      -DCPACK_PACKAGE_DIRECTORY="$older/package" -P "$write_installer" >"$work/older.log" 2>&1; then
      cat "$work/older.log"
      echo "FAIL: no installer of version $OLDER_VERSION"
      exit 1
    fi
    cp "$older/package/$older_top.msi" "$drive/installers/"
    older_msi="C:\\installers\\$older_top.msi"
    older_code=$(product_code "$older/package/$older_top.msi")
    [[ -n $older_code && $older_code != "$code" ]] ||
      fail "version $OLDER_VERSION has the product code [$older_code] beside $code"

    msiexec older /i "$older_msi" "PROGRAMDIR=$PROGRAMDIR" || fail "msiexec /i (older) exited with $?"
    expect_installed_from "older version" "$older/top/reproducible/$older_top"

    msiexec upgrade /i "$msi" || fail "msiexec /i (upgrade) exited with $?"
    expect_installed_from upgrade "$zip_folder"
    is_registered "$code" || fail "upgrade: product $code is not registered"
    ! is_registered "$older_code" || fail "upgrade: the older product $older_code is still registered"

    status=0
    msiexec downgrade /i "$older_msi" "PROGRAMDIR=$PROGRAMDIR" || status=$?
    ((status == REFUSED)) || fail "downgrade: msiexec exited with $status, not $REFUSED"
    expect_installed_from downgrade "$zip_folder"
    ! is_registered "$older_code" || fail "downgrade: the older product $older_code is registered"

    msiexec remove /x "$msi" || fail "msiexec /x exited with $?"
    expect_nothing_installed remove
    ;;
  *)
    echo "usage: see the top of $0"
    exit 2
    ;;
esac

((failures == 0)) || echo "(msiexec's logs: $drive/logs)"
finish "ok: $scenario"
