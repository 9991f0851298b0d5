// a try block stays active across yields
function gen() {
    try {
        yield 1;
        yield 2;
        throw "inside";
    } catch (e) {
        yield "caught " + e;
    }
}
foreach (v in gen()) print(v + " ");
print("\n");
try { [1, 2].map(function(v) { throw "in map " + v; }); } catch (e) { print(e + "\n"); }
