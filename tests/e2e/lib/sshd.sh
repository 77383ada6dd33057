# A second host for the tests: an sshd of the test's own on 127.0.0.1, with
# a host key and a client key made for the test, that lets one throwaway user
# in by that key only. The user's home is a folder of its own, so nothing the
# remote side writes lands where the test's own processes look.
#
# start_sshd: needs root (it creates the user) and sets
#   ssh_dir   the keys, configs and logs (removed by stop_sshd)
#   ssh_user  the user, ssh_home its home folder
#   ssh_port  the port sshd listens on
#   ssh_config an ssh client config in which host "render" is that sshd
# stop_sshd: stops sshd and removes the user and the folder; the caller's
#   EXIT trap must run it.

start_sshd() {
  local sshd=/usr/sbin/sshd
  [ -x "$sshd" ] || { echo "FAIL: no $sshd to start a second host (tools/setup.sh installs openssh-server)"; exit 1; }
  command -v ssh-keygen >/dev/null || { echo "FAIL: no ssh-keygen (tools/setup.sh installs openssh-client)"; exit 1; }
  [ "$(id -u)" -eq 0 ] || { echo "FAIL: the ssh test creates a throwaway user and needs root"; exit 1; }
  ssh_dir=$(mktemp -d)
  chmod 755 "$ssh_dir"
  ssh_user="hvr$$"
  ssh_home="$ssh_dir/home"
  useradd --password '*' --no-create-home --home-dir "$ssh_home" --shell /bin/bash --user-group "$ssh_user" ||
    { echo "FAIL: could not create the user $ssh_user"; exit 1; }
  mkdir -p "$ssh_home/.ssh"
  ssh-keygen -q -t ed25519 -N '' -C "test host" -f "$ssh_dir/host_key"
  ssh-keygen -q -t ed25519 -N '' -C "test client" -f "$ssh_dir/client_key"
  cp "$ssh_dir/client_key.pub" "$ssh_home/.ssh/authorized_keys"
  chown -R "$ssh_user:$ssh_user" "$ssh_home"
  chmod 700 "$ssh_home" "$ssh_home/.ssh"
  echo "render $(cut -d' ' -f1,2 "$ssh_dir/host_key.pub")" >"$ssh_dir/known_hosts"
  # sshd checks its privilege separation folder at start.
  mkdir -p /run/sshd
  local try
  for try in 1 2 3 4 5 6 7 8; do
    ssh_port=$((20000 + RANDOM % 40000))
    cat >"$ssh_dir/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $ssh_port
HostKey $ssh_dir/host_key
PidFile $ssh_dir/sshd.pid
AuthorizedKeysFile .ssh/authorized_keys
AllowUsers $ssh_user
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
PermitRootLogin no
AllowAgentForwarding no
AllowTcpForwarding no
X11Forwarding no
StrictModes yes
EOF
    "$sshd" -D -e -f "$ssh_dir/sshd_config" 2>>"$ssh_dir/sshd.log" &
    ssh_pid=$!
    cat >"$ssh_dir/ssh_config" <<EOF
Host render
  HostName 127.0.0.1
  Port $ssh_port
  User $ssh_user
  IdentityFile $ssh_dir/client_key
  IdentitiesOnly yes
  HostKeyAlias render
  UserKnownHostsFile $ssh_dir/known_hosts
  StrictHostKeyChecking yes
  BatchMode yes
  ConnectTimeout 10
EOF
    # A port another program holds makes sshd exit: try another.
    local wait
    for wait in $(seq 100); do
      grep -q "^Server listening on 127.0.0.1 port $ssh_port" "$ssh_dir/sshd.log" && break
      kill -0 "$ssh_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$ssh_pid" 2>/dev/null; then
      ssh -F "$ssh_dir/ssh_config" render true 2>>"$ssh_dir/ssh.log" && return 0
      echo "FAIL: no login to the test's sshd:"; cat "$ssh_dir/ssh.log" "$ssh_dir/sshd.log"; exit 1
    fi
    wait "$ssh_pid" 2>/dev/null
  done
  echo "FAIL: sshd did not start on 127.0.0.1:"; cat "$ssh_dir/sshd.log"; exit 1
}

stop_sshd() {
  [ -n "${ssh_pid:-}" ] && { kill "$ssh_pid" 2>/dev/null; wait "$ssh_pid" 2>/dev/null; }
  # The user's processes (a piece still rendering after a failure) end with it.
  if [ -n "${ssh_user:-}" ]; then
    local uid process
    uid=$(id -u "$ssh_user" 2>/dev/null)
    for process in /proc/[0-9]*; do
      [ -z "$uid" ] || [ "$(stat -c %u "$process" 2>/dev/null)" != "$uid" ] || kill -KILL "${process#/proc/}" 2>/dev/null
    done
    userdel "$ssh_user" 2>/dev/null
  fi
  [ -n "${ssh_dir:-}" ] && rm -rf "$ssh_dir"
}
