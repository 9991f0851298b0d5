const LIMIT = 10;
const NAME = "n";
enum Color { Red, Green = 5, Blue }
print(LIMIT + " " + NAME + " " + Color.Red + " " + Color.Green + " " + Color.Blue + "\n");
function useConst() { return LIMIT * 2; }
print(useConst() + "\n");
print(getconsttable().Color.Blue + "\n");
const NEG = -3;
print(NEG + "\n");
