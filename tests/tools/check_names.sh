#!/bin/sh
# The naming check over small sources: what it must report and what it must let through.
#   check_names.sh SOURCE_DIR
set -u
check="$1/tools/check-names.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME "BREACHES" SOURCE: the check reports exactly BREACHES (the names, space-separated,
# in line order) for SOURCE, and its exit status says whether there were any.
expect() {
    printf '%s\n' "$3" >"$work/$1.h"
    status=0
    python3 "$check" "$work/$1.h" >"$work/out.txt" 2>&1 || status=$?
    got=$(sed -n "s/.*\(parameter\|interface\) '\([^']*\)'.*/\2/p" "$work/out.txt" | tr '\n' ' ' | sed 's/ $//')
    want_status=0
    [ -z "$2" ] || want_status=1
    if [ "$got" != "$2" ] || [ "$status" -ne "$want_status" ]; then
        echo "FAIL ($1): reported '$got' with status $status, wanted '$2' with status $want_status" >&2
        sed 's/^/  /' "$work/out.txt" >&2
        failures=$((failures + 1))
    fi
}

expect declarations "Count Name" '
void Set(int Count);
std::string Join(const std::vector<std::string>& parts, std::string_view Name = ",");
void Keep(int value, const TBoard& board, TBoard* other, std::int32_t& out, int values[], char buf[8]);'

expect definitions_and_lambdas "Index Item Other" '
int TList::Find(std::size_t Index) const {
    auto same = [&](const TItem& Item) { return Item.Id == Index; };
    return std::count_if(FItems.begin(), FItems.end(), [](const auto& Other) { return Other.Ok; });
}'

expect function_types_and_constructors "Code Limits" '
struct THooks {
    std::function<void(int Code)> AddExitCode;
    std::function<void(const std::string& text)> Log;
};
TZipReader::TZipReader(const std::filesystem::path& fileName, const TZipReadLimits& Limits)
    : FImpl(std::make_unique<TImpl>()), FLimits(Limits) {}'

expect expressions_and_unnamed_parameters "" '
void Draw(TCanvas&, int /*Unused*/, const TRect& r) {
    Resize(Width * Height, Width & Mask, Width && Height, Width > Height);
    if (Ready && Count) Take(Count, Sum(A, B), std::string(Name));
    auto p = new TBoard(Size);
    return Call(static_cast<int>(Size), sizeof Total);
}
const char* Text = "void f(int Bad) {}";
// void g(int AlsoBad);
TEST(Suite, CaseName) {}'

expect interfaces "TSolverHost TRandomSource TGridObserver" '
class TSolverHost {
public:
    virtual ~TSolverHost() = default;
    virtual int SheetCount() = 0;
};
class IPrinter {
public:
    virtual ~IPrinter() = default;
    virtual bool BeginDoc() = 0;
    virtual void Options(int value) {}
};
struct TRandomSource {
    virtual std::int64_t Range(std::int64_t a, std::int64_t b) const = 0;
    int Helper(int x) const { return x; }
};
class TGridObserver {
public:
    virtual ~TGridObserver() = default;
    virtual void GridCellsChanged(const TGridRect& /*cells*/) {}
};'

expect classes_that_are_not_interfaces "" '
class TLayout {
public:
    virtual ~TLayout() = default;
    virtual void Draw() = 0;
private:
    int FCount = 0;
};
struct TFrame {
    std::function<void()> Changed;
    virtual void Paint() = 0;
};
struct TSize {
    int cx = 0;
    int cy = 0;
};
class TView : public IRunViews {
    void ZKPDone() override;
};
class TPane : public QWidget {
protected:
    virtual void Arrange() {}
};
class TOwner {
public:
    virtual ~TOwner() = default;
};'

[ "$failures" -eq 0 ] || exit 1
echo "check-names: every case as expected"
