// Program start: the application title, the help file and the main window.
int main() { return 0; }
