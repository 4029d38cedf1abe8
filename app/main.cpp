/*
 * Hands the command line to RunMainProgram, which does the work.
 */
#include "app/handlers.h"

int main(int argc, char** argv)
{
    return tessaron::RunMainProgram(argc, argv);
}
