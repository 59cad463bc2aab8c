# Sourced by e2e_systemd_scopes and bench/launch-in-user-manager: a real user manager
# (systemd --user) for a user, as a login would start it, with no systemd as PID 1. Needs
# root, in a mount namespace of the caller's own (`unshare -m`; see user_manager_namespace),
# since /run/systemd and /run/user are replaced there; uses xsession_wait_for.
#   user_manager_up USER DIR   starts it, HOME in DIR/home, its stderr in DIR/manager.log (it
#                              logs to the journal, which is not there); then
#                              "${user_manager_as[@]}" COMMAND runs COMMAND as USER beside it
#                              (XDG_RUNTIME_DIR and the session bus are the manager's)
#   user_manager_down          ends it by its pid and removes the cgroups it was given

# The propagation `unshare -m` can give: a root that is no mount point of its own (a chroot)
# cannot be made private, but every mount there is private already (scripts/debian-root).
user_manager_namespace() {
    if mountpoint -q /; then echo private; else echo unchanged; fi
}

user_manager_up() {
    local user=$1 dir=$2 uid hierarchy folder cgroup
    uid=$(id -u "$user")
    mount --make-rprivate /run 2>/dev/null || true
    mkdir -p /run/systemd /run/user "$dir/home"
    chown "$user:" "$dir/home"
    # Without /run/systemd/system the manager refuses to run ("not booted with systemd").
    mount -t tmpfs -o mode=755 tmpfs /run/systemd
    mkdir /run/systemd/system
    mount -t tmpfs -o mode=755 tmpfs /run/user
    install -d -m 700 -o "$user" "/run/user/$uid"
    # The user's cgroups as logind makes them, user.slice/user-UID.slice/user@UID.service, in
    # each hierarchy, below a folder of this run's own: another run may go on beside it (a
    # Debian 13 root shares this machine's cgroups).
    local top=velkor-e2e-$$-$RANDOM$RANDOM
    user_manager_tops=()
    for hierarchy in /sys/fs/cgroup/systemd /sys/fs/cgroup/unified; do
        [ -f "$hierarchy/cgroup.procs" ] && user_manager_tops+=("$hierarchy/$top")
    done
    # A host with only the unified hierarchy has it at the top.
    [ ${#user_manager_tops[@]} -gt 0 ] || user_manager_tops=("/sys/fs/cgroup/$top")
    local cgroups=()
    for folder in "${user_manager_tops[@]}"; do
        [ ! -d "$folder" ] || { echo "$folder exists already" >&2; return 1; }
        cgroup="$folder/user.slice/user-$uid.slice/user@$uid.service"
        mkdir -p "$cgroup"
        chown -R "$user:" "$cgroup"
        cgroups+=("$cgroup")
    done
    user_manager_as=(setpriv --reuid="$uid" --regid="$(id -g "$user")" --clear-groups env -i
        PATH="$PATH" HOME="$dir/home" USER="$user" XDG_RUNTIME_DIR="/run/user/$uid"
        DBUS_SESSION_BUS_ADDRESS="unix:path=/run/user/$uid/bus")
    (
        for cgroup in "${cgroups[@]}"; do echo "$BASHPID" >"$cgroup/cgroup.procs"; done
        exec "${user_manager_as[@]}" /usr/lib/systemd/systemd --user
    ) >"$dir/manager.log" 2>&1 &
    user_manager_pid=$!
    xsession_wait_for 30 user_manager_running || {
        echo "the user manager did not come up" >&2
        return 1
    }
}

user_manager_running() {
    "${user_manager_as[@]}" systemctl --user is-system-running 2>/dev/null |
        grep -qE '^(running|degraded)$'
}

user_manager_down() {
    local folder
    if [ -n "${user_manager_pid:-}" ]; then
        kill "$user_manager_pid" 2>/dev/null || true
        wait "$user_manager_pid" 2>/dev/null || true
        user_manager_pid=
    fi
    # What the manager made below them goes too, depth first.
    for folder in "${user_manager_tops[@]}"; do
        [ ! -d "$folder" ] || find "$folder" -depth -type d -exec rmdir {} + 2>/dev/null || true
    done
    user_manager_tops=()
}
