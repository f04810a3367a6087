// A window that takes its title by number: the check must refuse it.
void Set_Lang()
{
    setWindowTitle(Msg(18));
}
