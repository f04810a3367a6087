/*
 * Hands the program's arguments to Run_Velota and returns its result.
 */
#include "app/velota_main.h"

int main(int argc, char** argv)
{
    return velota::Run_Velota(argc, argv);
}
