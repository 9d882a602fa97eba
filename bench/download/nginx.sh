# The private loopback nginx of the download benchmarks; sourced.
#
# start_nginx DIR PROBE: serves DIR/www on a free random high port of
# 127.0.0.1, with its configuration, logs and pid under DIR/nginx, and waits
# until PROBE (a path below www) is served. Sets PORT and NGINX_PID; calls
# die (the sourcing script's) when no port works. NGINX_ACCESS_LOG=1 logs
# each request as "connection requests status bytes" to DIR/nginx/access.log.

write_nginx_conf() {  # $1 DIR, $2 port
  local log="access_log off;"
  [[ ${NGINX_ACCESS_LOG:-0} == 1 ]] && log="access_log $1/nginx/access.log conn;"
  cat > "$1/nginx/nginx.conf" << EOF
worker_processes ${NGINX_WORKERS:-auto};
worker_rlimit_nofile 200000;
pid $1/nginx/nginx.pid;
error_log $1/nginx/error.log warn;
events { worker_connections 4096; }
http {
  types { image/jpeg jpg; }
  default_type application/octet-stream;
  log_format conn '\$connection \$connection_requests \$status \$body_bytes_sent';
  $log
  sendfile on; tcp_nopush on; tcp_nodelay on;
  keepalive_timeout 65s; keepalive_requests 1000000;
  open_file_cache max=15000 inactive=300s;  # below the workers' descriptor limit
  client_body_temp_path $1/nginx/tmp/body; proxy_temp_path $1/nginx/tmp/proxy;
  fastcgi_temp_path $1/nginx/tmp/fcgi; uwsgi_temp_path $1/nginx/tmp/uwsgi;
  scgi_temp_path $1/nginx/tmp/scgi;
  server { listen 127.0.0.1:$2; root $1/www; }
}
EOF
}

start_nginx() {  # $1 DIR, $2 PROBE; random high ports until one binds and serves
  local try port i
  mkdir -p "$1/nginx/tmp" "$1/www"
  for try in $(seq 20); do
    port=$((20000 + RANDOM % 12000))
    ss -Hltn "sport = :$port" 2> /dev/null | grep -q . && continue
    write_nginx_conf "$1" "$port"
    nginx -p "$1/nginx/" -c "$1/nginx/nginx.conf" -e "$1/nginx/error.log" -g 'daemon off;' \
      2>> "$1/nginx/error.log" &
    NGINX_PID=$!
    for i in $(seq 50); do
      if curl -qsf -o /dev/null --max-time 1 "http://127.0.0.1:$port/$2"; then
        PORT=$port
        return 0
      fi
      kill -0 "$NGINX_PID" 2> /dev/null || break
      sleep 0.1
    done
    kill -TERM "$NGINX_PID" 2> /dev/null; wait "$NGINX_PID" 2> /dev/null; NGINX_PID=
  done
  cat "$1/nginx/error.log" >&2
  die "nginx did not start"
}
