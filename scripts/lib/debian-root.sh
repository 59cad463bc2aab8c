# Sourced by scripts/debian-root and scripts/install-check: Debian's sources for a release,
# commands run in a root, and the user's tree kept theirs when a script runs through sudo.
# shellcheck shell=bash

# Sets `sources` (mmdebstrap's sources.list lines) and `moving` (1 for a suite that changes
# every day) for the suite $1. A moving suite has no updates or security suite.
# shellcheck disable=SC2034
debian_sources() {
    local suite=$1
    local mirror=${VELKOR_DEBIAN_MIRROR:-http://deb.debian.org/debian}
    local security=${VELKOR_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
    sources=("deb $mirror $suite main")
    moving=0
    case "$suite" in
    testing | sid | unstable) moving=1 ;;
    *) sources+=("deb $mirror $suite-updates main" "deb $security $suite-security main") ;;
    esac
}

# Run in a root, brings its packages to the archive's versions, as a root made now would have
# them: new dependencies too, and a changed configuration file keeps the root's copy without
# a question that would stop the run. A source that cannot be read fails it (apt-get only
# warns), rather than leaving the root on its old lists.
# shellcheck disable=SC2034
root_upgrade='export DEBIAN_FRONTEND=noninteractive
apt-get update -q --error-on=any
apt-get upgrade -y -q --with-new-pkgs -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold'

#   in_root [--net] [--bind HOST_DIR:DIR]... ROOT [NAME=VALUE]... COMMAND [ARG...]
# Runs COMMAND in the root folder ROOT with only PATH, LANG and the NAME=VALUE variables set,
# in private mount and pid namespaces: every mount goes with them, and every process COMMAND
# leaves is killed when it ends. --net gives it a network of its own (loopback only).
in_root() {
    local spaces=(--mount --pid --fork --kill-child --propagation private) binds=()
    while :; do
        case "$1" in
        --net)
            spaces+=(--net)
            shift
            ;;
        --bind)
            binds+=("$2")
            shift 2
            ;;
        *) break ;;
        esac
    done
    # shellcheck disable=SC2016
    unshare "${spaces[@]}" bash -euc '
root=$1 binds=$2
shift 2
ip link set lo up 2>/dev/null || true
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount --rbind /sys "$root/sys"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount -t tmpfs -o mode=755 tmpfs "$root/run"
for ((i = 0; i < binds; i++)); do
    mkdir -p "$root${1##*:}"
    mount --bind "${1%:*}" "$root${1##*:}"
    shift
done
exec chroot "$root" /usr/bin/env -i LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
' bash "$1" "${#binds[@]}" "${binds[@]}" "${@:2}"
}

# True when the script runs through sudo for a user other than root.
through_sudo() {
    [ -n "${SUDO_UID:-}" ] && [ "$SUDO_UID" != 0 ] && [ -n "${SUDO_GID:-}" ]
}

# Runs a command as the user who called sudo, with their home, so what it makes in their tree
# is theirs; as it stands when not run through sudo.
as_invoker() {
    if ! through_sudo; then
        "$@"
        return
    fi
    local home
    home=$(getent passwd "$SUDO_UID" | cut -d: -f6)
    setpriv --reuid="$SUDO_UID" --regid="$SUDO_GID" --init-groups \
        env HOME="${home:-/}" USER="${SUDO_USER:-}" LOGNAME="${SUDO_USER:-}" "$@"
}

# Gives what root made in the tree $1 to the user who called sudo, so that their next build
# there can write. Only a tree of theirs: a tree root owns stays root's. Meant for an EXIT trap.
give_back() {
    local tree=$1 pid
    # A signal ends this shell before the commands it started (unshare holds SIGINT and SIGTERM
    # until its child ends): they are waited for, so nothing they make comes after, and this
    # shell ends with them as unshare did when it was the script's last command.
    for pid in $(</proc/$$/task/$$/children); do
        wait "$pid" 2>/dev/null || true
    done
    through_sudo || return 0
    [ "$(stat -c %u "$tree")" = "$SUDO_UID" ] || return 0
    find "$tree" -xdev -uid 0 -exec chown -h "$SUDO_UID:$SUDO_GID" {} +
}
