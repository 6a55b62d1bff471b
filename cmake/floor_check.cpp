// The program of the floors check (CMakeLists.txt): it runs nothing; what matters is that every object of one
// floor links with only the floors below it.
int main() { return 0; }
