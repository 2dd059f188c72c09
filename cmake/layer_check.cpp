// The program each layer check links: it is never run. The layer's objects are
// linked into it whole, so every call they make must be found in the layers
// below; see mirefen_check_layer in CMakeLists.txt.
int main() { return 0; }
