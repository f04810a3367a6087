// velota's start-up to the first paint of its main window.
#include "app/velota_main.h"
#include "first_paint.h"

int main(int argc, char** argv)
{
    return velota::Run_Velota(argc, argv, Exit_After_First_Paint_Of);
}
