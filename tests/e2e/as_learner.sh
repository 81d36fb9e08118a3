#!/bin/sh
# Runs the command as an ordinary user when started as root (as CI runs):
# Mozc refuses to run as root, so the input-method scenario runs in a user
# namespace where this user is uid 1000. Every process of the scenario runs
# in it (the X server, the D-Bus session, the harness, the program), so all
# of them see the same user.
if [ "$(id -u)" = 0 ]; then
    exec unshare --user --map-user=1000 --map-group=1000 "$@"
fi
exec "$@"
