// Nothing to run: app_data_link_check exists to be linked (see PennovaTargets.cmake).
int main()
{
    return 0;
}
