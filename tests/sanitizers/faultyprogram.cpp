// Commits one fault of the kind named by its argument, then says it carried
// on. Built only with the sanitizers, so that the sanitized test run proves
// it stops such a fault in code of ours.
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Kept out of the optimiser's sight, so the fault happens when the program runs.
[[gnu::noipa]] int ReadAt(const int* values, int index) {
    return values[index];
}
[[gnu::noipa]] int Add(int a, int b) {
    return a + b;
}
[[gnu::noipa]] int ShiftOne(int by) {
    return 1 << by;
}
[[gnu::noipa]] void PointAtLocal(int** out, int one) {
    int values[4] = {one, one, one, one};
    *out = values;
}

int Leak() {
    char* kept = new char[64];
    std::strcpy(kept, "never freed");
    std::printf("%s\n", kept);
    kept = nullptr;
    return 0;
}

int HeapOverflow(int one) {
    int* values = new int[4]();
    const int read = ReadAt(values, 3 + one);
    delete[] values;
    return read;
}

int UseAfterFree(int one) {
    int* values = new int[4]();
    delete[] values;
    return ReadAt(values, one);
}

int StackUseAfterReturn(int one) {
    int* gone = nullptr;
    PointAtLocal(&gone, one);
    return ReadAt(gone, one);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const char* kind = argv[1];
    const int one = std::strlen(kind) > 0 ? 1 : 0;
    int result = 0;
    if (std::strcmp(kind, "leak") == 0) {
        result = Leak();
    } else if (std::strcmp(kind, "heap-overflow") == 0) {
        result = HeapOverflow(one);
    } else if (std::strcmp(kind, "use-after-free") == 0) {
        result = UseAfterFree(one);
    } else if (std::strcmp(kind, "stack-use-after-return") == 0) {
        result = StackUseAfterReturn(one);
    } else if (std::strcmp(kind, "signed-overflow") == 0) {
        result = Add(INT_MAX, one);
    } else if (std::strcmp(kind, "shift") == 0) {
        result = ShiftOne(31 + one);
    } else {
        return 2;
    }
    std::printf("carried on %d\n", result);
    return 0;
}
