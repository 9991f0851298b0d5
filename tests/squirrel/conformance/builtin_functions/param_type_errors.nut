// A parameter of the wrong type is reported with the types expected.
try { "abc".slice("x"); } catch (e) { print(e + "\n"); }
try { [].resize("x"); } catch (e) { print(e + "\n"); }
try { (1).tochar.call("x"); } catch (e) { print(e + "\n"); }
