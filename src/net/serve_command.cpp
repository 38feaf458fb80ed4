// `brackivo serve`: the pool on the office's own network. Players join with the pool's join
// link, enter and change their own brackets until entries close, and then everyone with the
// link sees every bracket and the live standings.
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/command_line.h"
#include "app/pool_files.h"
#include "net/deadline.h"
#include "net/http_server.h"
#include "net/net_commands.h"
#include "net/pool_keys.h"
#include "net/site.h"
#include "outlook/outlook_model.h"
#include "platform/input_file.h"
#include "store/pool.h"

namespace brackivo {

namespace {

std::string read_pem(const std::string& path, std::string& error) {
  InputFile input = read_input_file(path, 1 << 20, "1 MiB");
  if (!input.error.empty()) error = input.error;
  return input.bytes;
}

std::string link_host(const std::string& address, int port, bool tls) {
  std::string host = address;
  if (address == "0.0.0.0" || address == "::") {
    char name[256] = "localhost";
    if (::gethostname(name, sizeof name - 1) != 0) std::snprintf(name, sizeof name, "localhost");
    host = name;
  } else if (address.find(':') != std::string::npos) {
    host = "[" + address + "]";
  }
  const bool usual = (tls && port == 443) || (!tls && port == 80);
  return std::string(tls ? "https://" : "http://") + host +
         (usual ? "" : ":" + std::to_string(port));
}

}  // namespace

int run_serve_command(int argc, char** argv) {
  CLI::App app{
      "Serves the pool in the current folder (or -C DIR) over HTTP, in the foreground, until "
      "SIGTERM or SIGINT (Ctrl-C), which stop it once the saves in progress are done. Prints "
      "the pool's join link on standard output; a player who opens it types a name and gets a "
      "private link of their own, to enter and change their bracket until entries close. Then "
      "entries stop and everyone with the join link sees every bracket and the standings, "
      "made again whenever a data file changes. While another copy holds the pool, entries "
      "wait in inbox/ and are saved when it is free. One line per request on standard error, "
      "in the common log format, without the links' secrets.",
      "brackivo serve"};
  std::string listen = "127.0.0.1:8080", close, cert_path, key_path;
  bool new_code = false;
  unsigned per_address = ServerLimits().per_address;
  int per_minute = SiteOptions().entries_per_minute;
  app.add_option("--listen", listen, "ADDR:PORT to listen on (default 127.0.0.1:8080)");
  app.add_option("--close", close,
                 "\"YYYY-MM-DD HH:MM\" (local time) when entries close; kept in DEADLINE.DAT "
                 "for the next start");
  app.add_flag("--new-code", new_code, "make a new join code (the old join link stops working)");
  app.add_option("--per-address", per_address,
                 "connections one address may hold at once (default 20; behind a reverse proxy "
                 "every player comes from the proxy's address)")
      ->check(CLI::Range(1u, 200u));
  app.add_option("--entries-per-minute", per_minute,
                 "new players a minute from one address (default 30)")
      ->check(CLI::Range(1, 100000));
  app.add_option("--tls-cert", cert_path, "a PEM certificate file: serve HTTPS");
  app.add_option("--tls-key", key_path, "the PEM private key file of --tls-cert");
  if (auto status = parse_command_line(app, argc, argv)) return *status;

  ListenOptions where;
  if (!split_listen_address(listen, where.address, where.port)) {
    std::cerr << "brackivo serve: --listen " << listen << ": give ADDR:PORT, e.g. 0.0.0.0:8080\n";
    return 2;
  }
  if (const std::string missing = integer_solver_missing(); !missing.empty()) {
    std::cerr << "brackivo serve: " << missing << "\n";
    return 1;
  }
  if (cert_path.empty() != key_path.empty()) {
    std::cerr << "brackivo serve: --tls-cert and --tls-key go together\n";
    return 2;
  }
  if (!cert_path.empty()) {
    std::string error;
    where.tls_cert = read_pem(cert_path, error);
    if (error.empty()) where.tls_key = read_pem(key_path, error);
    if (!error.empty()) return command_failure("serve", error);
  }
  SiteOptions site_options;
  site_options.entries_per_minute = per_minute;
  if (!close.empty()) {
    if (!parse_deadline(close)) {
      std::cerr << "brackivo serve: --close " << close
                << ": give the local date and time as \"YYYY-MM-DD HH:MM\"\n";
      return 2;
    }
    if (read_deadline() != close)
      if (SaveStatus saved = write_deadline(close); !saved)
        return command_failure(
            "serve", std::string("cannot write ") + kDeadlineFile + ": " + saved.full_message());
  } else {
    close = read_deadline();
    if (!close.empty() && !parse_deadline(close))
      return command_failure("serve", std::string(kDeadlineFile) + ": \"" + close +
                                          "\" is no date and time as YYYY-MM-DD HH:MM");
  }
  if (!close.empty()) {
    site_options.closes = parse_deadline(close);
    site_options.closes_text = close;
  }
  {
    Pool pool;
    const PoolReading reading = load_pool(pool, false);
    if (std::string why = field_problem(pool, reading); !why.empty())
      return command_failure("serve", why);
  }
  {
    KeysLock lock;
    std::optional<std::string> code = new_code ? std::nullopt : read_join_code();
    if (!code) {
      SaveStatus status;
      code = make_join_code(status);
      if (!code)
        return command_failure(
            "serve", std::string("cannot write ") + kJoinCodeFile + ": " + status.full_message());
    }
    site_options.join_code = *code;
  }

  // The signals are taken by this thread alone, so that the server's threads never see them.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  Site site(site_options);
  ServerLimits limits;
  // A thread per core the server may run on (taskset counts), at least 2, at most 8.
  cpu_set_t cores;
  CPU_ZERO(&cores);
  const unsigned usable = sched_getaffinity(0, sizeof cores, &cores) == 0
                              ? unsigned(CPU_COUNT(&cores))
                              : std::thread::hardware_concurrency();
  limits.threads = std::clamp(usable, 2u, 8u);
  limits.per_address = per_address;
  HttpServer server(site, limits);
  if (std::string why = server.start(where); !why.empty()) return command_failure("serve", why);
  const std::string base = link_host(where.address, server.port(), !where.tls_cert.empty());
  std::cout << "Join link: " << base << "/join/" << site_options.join_code << "\n"
            << (site_options.closes ? "Entries close " + close : std::string("No deadline set"))
            << "\n"
            << std::flush;
  std::fprintf(stderr, "brackivo serve: listening on %s\n", base.c_str());

  for (;;) {
    const timespec second{1, 0};
    const int got = sigtimedwait(&stopping, nullptr, &second);
    if (got == SIGTERM || got == SIGINT) break;
    site.tick();
    server.flush_log();
  }
  std::fprintf(stderr, "brackivo serve: stopping\n");
  server.stop();
  {
    // An entry taken in the last moments is saved now if the pool is free.
    site.tick();
  }
  return 0;
}

}  // namespace brackivo
