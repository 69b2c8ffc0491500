/*
 * Passes the command line to dd::cli::Main and returns its result as the exit code.
 */
#include "cli/run.h"

int main(int argc, char** argv) {
    return dd::cli::Main(argc, argv);
}
