// qzalbum: the window without arguments, the headless front end with a
// subcommand.
#include "app/app.h"
#include "cli/cli.h"

int main(int argc, char** argv) {
  if (qz::IsCliInvocation(argc, argv)) return qz::RunCli(argc, argv);
  return qz::RunWindow(argc, argv);
}
