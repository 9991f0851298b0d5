// Expression statements whose value is dropped must not write into 'this'
// (register 0) inside methods.
class Holder {
    items = null;
    n = 5;
    gen = null;
    constructor() {
        items = { a = 1, b = 2, c = 3 };
        gen = (function() { yield 1; yield 2; })();
    }
    function run() {
        local k = "a";
        delete items[k];
        print(items.len() + "\n");
        resume gen;
        n + 1;
        -n;
        !n;
        ~n;
        n | 2;
        n < 2;
        n <=> 3;
        "b" in items;
        this instanceof Holder;
        typeof n;
        clone items;
        delete items.b;
        n + 1, n * 2;
        print(n + " " + items.len() + " " + (this instanceof Holder) + "\n");
        for (n + 1; n < 6; n++) n * 3;
        print(n + "\n");
    }
}
Holder().run();
// the same in a plain function: 'this' is the root table
function plain() { local t = { x = 1 }; delete t.x; typeof t; return this == getroottable(); }
print(plain() + "\n");
