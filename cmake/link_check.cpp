// Linked with every object of one layer and the layers below it: if the
// layer calls upward, this program has an undefined symbol and the build stops.
int main()
{
    return 0;
}
