// Velkor's helper inside GNOME Shell. GNOME lets no program minimise another's windows or keep
// them from the focus, so Velkor tells this extension which programs it has just started:
// for ten seconds each new window of those processes, or of processes they start, is
// minimised when the group is marked so, and every one leaves the focus where it was.
//
// Written for GNOME 45 and later (ES modules); the build makes the GNOME 43 form from it.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const PERIOD_MS = 10000;
// Five groups of five started within the period; older starts beyond this are forgotten.
const MAX_STARTS = 25;
// A window may appear before Velkor's call about its program arrives; that long it waits.
const BACKLOG_MS = 3000;
// A new window's first focus and first show come within this time; later ones are the
// user's doing.
const FOCUS_MS = 2000;
const OBJECT_PATH = '/example/velkor/Starts';
const INTERFACE = `<node>
  <interface name="example.velkor.Starts">
    <method name="Watch">
      <arg name="pids" type="au" direction="in"/>
      <arg name="velkor" type="u" direction="in"/>
      <arg name="minimize" type="b" direction="in"/>
    </method>
  </interface>
</node>`;

function now() {
    return GLib.get_monotonic_time() / 1000;
}

// The parent of a process, or 0 when it has ended.
function parentOf(pid) {
    try {
        const [, bytes] = GLib.file_get_contents(`/proc/${pid}/stat`);
        const stat = new TextDecoder().decode(bytes);
        // The command name, in brackets, may hold blanks and brackets itself.
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) || 0;
    } catch (e) {
        return 0;
    }
}

export default class VelkorExtension extends Extension {
    enable() {
        this._starts = [];  // {pid, velkor, minimize, until}
        this._recent = [];  // windows not yet known as a start's: {window, focus, at}
        this._pending = new Set();  // how to stop following each window still followed
        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this);
        this._object.export(Gio.DBus.session, OBJECT_PATH);
        this._created = global.display.connect('window-created',
            (display, window) => this._onWindowCreated(window));
    }

    disable() {
        global.display.disconnect(this._created);
        this._object.unexport();
        this._object = null;
        for (const stop of [...this._pending])
            stop();
        this._starts = [];
        this._recent = [];
    }

    // The D-Bus method: Velkor (process `velkor`) has just started `pids`. Anyone on the
    // session bus may call it, so only the caller's own children count, told by the caller
    // itself: a call naming another process as Velkor would have any window opened minimised.
    WatchAsync([pids, velkor, minimize], invocation) {
        Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus',
            'org.freedesktop.DBus', 'GetConnectionUnixProcessID',
            new GLib.Variant('(s)', [invocation.get_sender()]), new GLib.VariantType('(u)'),
            Gio.DBusCallFlags.NONE, -1, null, (bus, result) => {
                let caller = 0;
                try {
                    [caller] = bus.call_finish(result).deepUnpack();
                } catch (e) {
                    logError(e, 'Velkor: the caller of Watch is not known');
                }
                const refusal = this._refusal(pids, velkor, caller);
                if (refusal) {
                    invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied', refusal);
                    return;
                }
                // Ended ones are skipped; the rest still count.
                if (this._object)
                    this._watch(pids.filter(pid => parentOf(pid) !== 0), velkor, minimize);
                invocation.return_value(null);
            });
    }

    _refusal(pids, velkor, caller) {
        if (caller === 0 || velkor !== caller)
            return `the caller is process ${caller}, not ${velkor}`;
        const strangers = pids.filter(pid => ![0, velkor].includes(parentOf(pid)));
        return strangers.length ? `not the caller's children: ${strangers.join(' ')}` : '';
    }

    _watch(pids, velkor, minimize) {
        const time = now();
        this._starts = this._starts.filter(s => s.until > time);
        for (const pid of pids)
            this._starts.push({pid, velkor, minimize, until: time + PERIOD_MS});
        // Every new window is checked against these in the compositor's thread.
        this._starts.splice(0, Math.max(0, this._starts.length - MAX_STARTS));
        for (const entry of [...this._recent])
            this._judge(entry);
    }

    _onWindowCreated(window) {
        const time = now();
        for (const old of this._recent.filter(e => e.at + BACKLOG_MS <= time))
            this._drop(old);
        const entry = {window, focus: global.display.focus_window, at: time};
        entry.stop = this._follow(window, {unmanaged: () => this._drop(entry)});
        if (!this._judge(entry))
            this._recent.push(entry);
    }

    _drop(entry) {
        entry.stop();
        this._recent = this._recent.filter(e => e !== entry);
    }

    // Connects `handlers` to `window`'s signals until the function returned is called, or the
    // window goes; the last is reported as 'unmanaged'.
    _follow(window, handlers) {
        const ids = Object.entries(handlers).map(([signal, handler]) =>
            window.connect(signal, handler));
        const stop = () => {
            for (const id of ids.splice(0))
                window.disconnect(id);
            this._pending.delete(stop);
        };
        if (!('unmanaged' in handlers))
            ids.push(window.connect('unmanaged', stop));
        this._pending.add(stop);
        return stop;
    }

    // The start a process belongs to: its own or an ancestor's, up to Velkor itself.
    _startOf(pid) {
        const time = now();
        this._starts = this._starts.filter(s => s.until > time);
        if (this._starts.length === 0)
            return null;
        for (let depth = 0; pid > 1 && depth < 64; depth++) {
            const start = this._starts.find(s => s.pid === pid);
            if (start)
                return start;
            if (this._starts.some(s => s.velkor === pid))
                return null;
            pid = parentOf(pid);
        }
        return null;
    }

    _judge(entry) {
        const start = this._startOf(entry.window.get_pid());
        if (!start)
            return false;
        this._drop(entry);
        this._keepFocus(entry);
        // Once per window, so one the user restores stays. Mutter makes an X11 window normal
        // again as it maps; Velkor's X11 watch minimises those.
        if (start.minimize)
            entry.window.minimize();
        return true;
    }

    // Gives the focus back to the window that had it when `entry.window` appeared, should the
    // new window take it while it is new.
    _keepFocus({window, focus}) {
        if (focus === null || focus === window)
            return;
        let focusGone = false;
        const stopFocus = this._follow(focus, {unmanaged: () => (focusGone = true)});
        const giveBack = () => {
            if (!focusGone && !focus.minimized)
                focus.focus(global.get_current_time());
        };
        if (window.has_focus())
            giveBack();
        const stop = this._follow(window, {focus: giveBack});
        this._later(() => {
            stop();
            stopFocus();
        });
    }

    // Runs `done` when a new window's first moments are over.
    _later(done) {
        let id = 0;
        const stop = () => {
            if (id)
                GLib.source_remove(id);
            id = 0;
            done();
            this._pending.delete(stop);
        };
        id = GLib.timeout_add(GLib.PRIORITY_DEFAULT, FOCUS_MS, () => {
            id = 0;
            stop();
            return GLib.SOURCE_REMOVE;
        });
        this._pending.add(stop);
    }
}
