"""Makes random well-typed Vorn programs, which must print the same whether they are compiled or interpreted.

The programs end, and keep clear of the places where the two are allowed to differ: divisors are positive, and
floats stay finite but for the NaN that comparisons meet. Values that nobody uses are computed all the same, and
a procedure that runs off its end answers void, in both.

A refusing program has, in its `main`, one form that gives no value, or several, where one is wanted: compiled
code refuses it as it is made and the interpreter as it runs, and both with the same syntax error.
"""

import random
from dataclasses import dataclass, replace

PRELUDE = """
{define-class Signal {} code:int {define {init code:int} {set self.code code}}}
{define-class Alarm {Signal} {define {init code:int} {super.init {+ code 1}}}}
{define-class Padding {} filler:any}
{define-class Shape {} count:int weight:float tag:any flag:bit small:int8 half:int16
  {define {measure n:int}:int {set self.count {+ self.count 1}} {return {+ n self.count}}}}
{define-class Square {Padding Shape}
  {define {measure n:int}:int {return {* 3 {super.measure n}}}}}
{define-variable made:int}
{define {next-made}:int {set made {+ made 1}} {return made}}
{define-class Part {} level:int = {next-made} {define {level-of}:int {return self.level}}}
{define-class LeftPart {Part}}
{define-class RightPart {Part}}
{define-class Joint {LeftPart RightPart} own:int = {* 2 {next-made}}
  {define {level-of}:int {return {+ self.own 100}}}}
{define-variable joint:Joint = {new Joint}}
{define-variable left:LeftPart = joint}
{define-variable right:RightPart = joint}
{define-variable nan:float = {/ 0.0 0.0}}
{define {bounded x:float}:float {return {if {and {< x 10000.0} {> x -10000.0}} x 0.75}}}
{define {total ...}:int
  {let kept:list = {in-area {return {cons {new Signal 0} {rest-as-list}}}} sum:int
    {in-area {make-list kept kept kept}}
    {set kept kept.rest}
    {while {not {void? kept}} {set sum {+ {* sum 3} {cast int kept.first}}} {set kept kept.rest}}
    {return sum}}}
"""

# A base held twice, reached through untyped values: every reference keeps the copy it leads to, and a value
# that was only ever the whole object leads to the first.
TWICE_HELD_PRELUDE = """
{define-class Tally {} n:int = {next-made} {define {self-any}:any {return self}}}
{define-class LeftTally {Tally}}
{define-class RightTally {Tally}}
{define-class Tallies {LeftTally RightTally}}
{define-variable tallies:Tallies = {new Tallies}}
{define-variable left-tally:LeftTally = tallies}
{define-variable right-tally:RightTally = tallies}
{define {tally-via x:any}:int {let t:Tally = x {return t.n}}}
{define {tally-at t:Tally}:int {return t.n}}
{define {tally-kept x:any}:int
  {let kept:{array any} = {new {array any} 1} {set {aref kept 0} x} {return {tally-via {aref kept 0}}}}}
{define {tally-set x:any n:int}:int {let t:Tally = x {set t.n n} {return n}}}
"""
TALLIES = ("left-tally", "right-tally", "tallies")

NUMBERS = ("int", "float", "any")  # an `any` always holds a number
NARROW = ("char", "word")  # made from ints by a cast, and only as operands
NARROW_VARIABLES = ("bit", "char", "int8", "int16")  # given ints, and read as ints
ARRAYS = {"{array int}": "int", "{array float}": "float", "{array any}": "any", "{array int16}": "int",
          "{array int8}": "int", "{array bit}": "int"}
FIELDS = {"count": "int", "weight": "float", "tag": "any", "flag": "int", "small": "int", "half": "int"}
FUNCTION = "{proc {int}:int}"
ARRAY_LENGTH = 40


def form(*parts):
    return "{" + " ".join(str(part) for part in parts if part != "") + "}"


@dataclass(frozen=True)
class Variable:
    name: str
    type: str
    assignable: bool = True


@dataclass(frozen=True)
class Procedure:
    name: str
    positional: list
    keywords: list
    results: list


@dataclass(frozen=True)
class Scope:
    variables: tuple = ()
    exits: tuple = ()    # (tag, type of the value or None) of the blocks that can be left from here
    results: tuple = ()  # what a return must give; empty where there can be none
    depth: int = 4

    def deeper(self, *variables, **changes):
        return replace(self, variables=self.variables + variables, depth=self.depth - 1, **changes)

    def sealed(self, *variables, results=()):
        """For a lambda or a try, which no jump can leave."""
        return self.deeper(*variables, exits=(), results=results)


class Generator:
    def __init__(self, seed):
        self.random = random.Random(seed)
        self.pick = self.random.choice
        self.names = 0
        self.procedures = []
        self.void_answers = []  # procedures that may run off their end, whose answers are only shown
        self.narrow_procedures = []  # with results of narrow types, which they narrow

    def name(self, prefix):
        self.names += 1
        return f"{prefix}{self.names}"

    def some(self, make, least, most):
        return [make() for _ in range(self.random.randint(least, most))]

    def variable(self, scope, types, assignable=False):
        found = [v for v in scope.variables if v.type in types and (v.assignable or not assignable)]
        return self.pick(found)  # there is a global of every type

    # Expressions

    def literal(self, type):
        if type == "any":
            return self.literal(self.pick(("int", "float")))
        if type == "float":
            return f"{self.random.uniform(-50, 50):.3f}"
        return str(self.pick((0, 1, -1, 127, 128, -129, 2147483647, self.random.randint(-20, 20),
                              self.random.randint(-99999, 99999))))

    def value(self, scope, type):
        if type in NUMBERS:
            return self.number(scope, type)
        if type in NARROW_VARIABLES:
            return self.number(scope, "int")
        if scope.variables and self.random.random() < 0.4:
            return self.variable(scope, [type]).name
        if type == "Shape":
            return form("new", self.pick(("Shape", "Square")))
        if type == FUNCTION:
            return self.function(scope)
        return form("new", type, ARRAY_LENGTH)

    def function(self, scope):
        """Calls no other closure and no procedure, so that nothing recurses."""
        parameter = Variable(self.name("n"), "int")
        inner = scope.sealed(parameter, results=("int",))
        inner = replace(inner, variables=tuple(v for v in inner.variables if v.type != FUNCTION))
        procedures, self.procedures = self.procedures, []
        body = self.statements(inner, 0, 2) if scope.variables else ""
        result = self.number(inner, "int") if scope.variables else parameter.name
        self.procedures = procedures
        return form("lambda", f"{{{parameter.name}:int}}:int", body, form("return", result))

    def number(self, scope, type):
        if not scope.variables or (scope.depth <= 0 and self.random.random() < 0.3):
            return self.literal(type)
        if scope.depth <= 0:
            return self.variable(scope, [type]).name
        general = [self.leaf, self.leaf, self.conditional, self.assignment, self.element, self.field, self.call,
                   self.valued_block]
        own = {"int": [self.arithmetic] * 4 + [self.test, self.truncation, self.method_call, self.closure_call,
                                               self.rest_call, self.narrow_result, self.narrow_variable,
                                               self.joint_part, self.twice_held, self.narrow_call,
                                               self.stored_value],
               "float": [self.float_arithmetic] * 3,
               "any": [self.dynamic_arithmetic, self.boxed]}
        return self.pick(general + own[type])(scope.deeper(), type)

    def leaf(self, scope, type):
        return self.number(replace(scope, depth=0), type)

    def arithmetic(self, scope, _):
        operator = self.pick("+ - * / % bit-and bit-or bit-xor bit-sll bit-srl bit-sra".split())
        left, right = self.number(scope, "int"), self.number(scope, "int")
        if operator in "/%":
            right = self.pick((self.random.randint(1, 300), form("+", form("bit-and", right, 255), 1)))
        return form(operator, left, right)

    def narrow_operand(self, scope, type=None):
        return form("cast", type or self.pick(NARROW), self.number(scope, "int"))

    def narrow_arithmetic(self, scope, type=None):
        """A char or a word with an int, or with a float, which a word takes part with by its value."""
        if self.random.random() < 0.5:
            operator, right = self.pick("+ - * bit-and bit-or bit-xor".split()), self.number(scope, "int")
        else:
            operator, right = self.pick("+-*"), self.number(scope, "float")
        return form(operator, self.narrow_operand(scope, type), right)

    def float_arithmetic(self, scope, _):
        left, right = self.number(scope, "float"), self.number(scope, self.pick(("int", "float")))
        operator = self.pick("+-*/")
        if operator == "/":
            right = self.pick(("3", "-0.7", "12.5"))
        return form("bounded", form(operator, left, right))

    def dynamic_arithmetic(self, scope, _):
        result = form(self.pick("+-*"), self.number(scope, "any"), self.number(scope, self.pick(NUMBERS)))
        return form("cast", "any", form("bounded", result))

    def boxed(self, scope, _):
        return form("cast", "any", self.number(scope, self.pick(("int", "float"))))

    def narrow_result(self, scope, _):
        return form("cast", "int", self.narrow_arithmetic(scope))

    def narrow_variable(self, scope, _):
        return form("cast", "int", self.variable(scope, NARROW_VARIABLES).name)

    def truncation(self, scope, _):
        return form("cast", "int", form("bounded", self.number(scope, self.pick(("float", "any")))))

    def test(self, scope, _=None):
        kind = self.random.randrange(9)
        if kind == 7:
            operands = [self.number(scope, self.pick(NUMBERS)), self.pick(("nan", form("cast", "any", "nan")))]
            self.random.shuffle(operands)
            return form(self.pick(("=", "!=", "<", ">", "<=", ">=")), *operands)
        if kind == 8:
            return form(self.pick(("=", "!=", "<", ">", "<=", ">=")), self.narrow_operand(scope),
                        self.number(scope, self.pick(("int", "float"))))
        if kind == 0:
            return form(self.pick(("and", "or")), self.test(scope.deeper()), self.number(scope, "int"))
        if kind == 1:
            return form("not", self.number(scope, self.pick(NUMBERS)))
        if kind == 2:
            return form("isa", "Square", self.value(scope, "Shape"))
        if kind == 3:
            type = self.pick(("int", "Shape"))
            return form(self.pick(("eq?", "neq?")), self.value(scope, type), self.value(scope, type))
        return form(self.pick(("=", "!=", "<", ">", "<=", ">=")),
                    *(self.number(scope, self.pick(NUMBERS)) for _ in range(2)))

    def conditional(self, scope, type):
        return form("if", self.test(scope), self.number(scope, type), self.number(scope, type))

    def assignment(self, scope, type):
        return form("set", self.variable(scope, [type], assignable=True).name, self.storable(scope, type))

    def storable(self, scope, type):
        """An int will do for a float."""
        if type == "float" and self.random.random() < 0.2:
            return form("%", self.number(scope, "int"), 1000)
        return self.value(scope, type)

    def place_in_array(self, scope, type):
        array = self.variable(scope, [array for array, element in ARRAYS.items() if element == type])
        return form("aref", array.name, form("%", form("bit-and", self.number(scope, "int"), 1023), ARRAY_LENGTH))

    def place_in_shape(self, scope, type):
        field = self.pick([name for name, field_type in FIELDS.items() if field_type == type])
        return f"{self.variable(scope, ['Shape']).name}.{field}"

    def read(self, place, type):
        """Widens a narrow number, and turns an `any` that was never set into zero."""
        return form("cast", type, form("cast", "float", place) if type == "any" else place)

    def element(self, scope, type):
        return self.read(self.place_in_array(scope, type), type)

    def field(self, scope, type):
        return self.read(self.place_in_shape(scope, type), type)

    def method_call(self, scope, _):
        return form(f"{self.variable(scope, ['Shape']).name}.measure", self.number(scope, "int"))

    def joint_part(self, scope, _):
        """The base that a joint holds twice, through either copy; or the defaults of a new joint."""
        part = self.pick(("left", "right"))
        return self.pick((f"{part}.level", form(f"{part}.level-of"), f"{form('new', 'Joint')}.own"))

    def untyped_tally(self):
        """A reference to a copy of Tally, or the whole object, as an `any` that it reached in some way."""
        held = self.pick(TALLIES)
        return self.pick((form("cast", "any", held), form("car", form("make-list", held)), form(f"{held}.self-any"),
                          form("cast", "any", form("cast", "Tally", held))))

    def twice_held(self, scope, _):
        kind = self.random.randrange(5)
        if kind == 0:
            return form("tally-via", self.untyped_tally())
        if kind == 1:
            return form("tally-kept", self.untyped_tally())
        if kind == 2:
            return form("tally-at", self.pick((*TALLIES, form("cast", "Tally", self.untyped_tally()))))
        if kind == 3:
            return form("tally-set", self.untyped_tally(), self.number(scope, "int"))
        return form(self.pick(("eq?", "neq?")), self.untyped_tally(), self.untyped_tally())

    def closure_call(self, scope, type):
        if not any(v.type == FUNCTION for v in scope.variables):
            return self.leaf(scope, type)
        return form(self.variable(scope, [FUNCTION]).name, self.number(scope, "int"))

    def rest_call(self, scope, _):
        return form("total", *self.some(lambda: self.number(scope, "int"), 0, 4))

    def call_of(self, scope, procedure):
        arguments = [self.storable(scope, parameter.type) for parameter in procedure.positional]
        arguments += [f"{keyword.name} = {self.storable(scope, keyword.type)}" for keyword in procedure.keywords
                      if self.random.random() < 0.5]
        return form(procedure.name, *arguments)

    def call(self, scope, type):
        candidates = [procedure for procedure in self.procedures if procedure.results == [type]]
        return self.call_of(scope, self.pick(candidates)) if candidates else self.leaf(scope, type)

    def valued_block(self, scope, type):
        tag = self.name("tag")
        inner = scope.deeper(exits=scope.exits + ((tag, type),))
        return form("tagged-block", tag, self.statements(inner, 0, 2), form("break", tag, self.number(inner, type)))

    # Statements

    def statements(self, scope, least, most):
        return "\n".join(self.some(lambda: self.statement(scope), least, most))

    def statement(self, scope):
        simple = [self.show, self.store, self.store, self.drop]
        compound = [self.let, self.let, self.branch, self.loop, self.guarded, self.exit, self.receive,
                    self.show_falling_off, self.computed_step_loop]
        return self.pick(simple + compound if scope.depth > 0 else simple)(scope)

    def show(self, scope):
        if self.random.random() < 0.15:
            return form("output", self.narrow_arithmetic(scope.deeper(), "word"), '" "')  # in hex
        return form("output", self.number(scope, self.pick(NUMBERS)))

    def drop(self, scope):
        """A value that nobody uses, which is computed for what it does on the way."""
        inner = scope.deeper()
        kind = self.random.randrange(4)
        if kind == 0:
            return form("begin", self.dropped_value(inner), self.dropped_value(inner))
        if kind == 1:
            return self.valued_block(inner, self.pick(NUMBERS))
        return self.dropped_value(inner)

    def dropped_value(self, scope):
        type = self.pick(NUMBERS)
        value = self.number(scope, type)
        return value if value.startswith("{") else form("cast", type, value)  # a name alone would be a binding

    def show_falling_off(self, scope):
        """The answer of a procedure whose last statement has a value that it does not return."""
        inner = scope.deeper()
        if self.void_answers and self.random.random() < 0.6:
            return form("output", self.call_of(inner, self.pick(self.void_answers)))
        body = scope.sealed(results=("any",))
        result = self.pick(("", ":any"))
        lambda_form = form("lambda", "{}" + result, self.statements(body, 0, 2), self.number(body, self.pick(NUMBERS)))
        return form("output", form(lambda_form))

    def store(self, scope):
        if self.random.random() < 0.1:
            return form("set", f"{self.pick(('left', 'right'))}.level", self.storable(scope.deeper(), "int"))
        type = self.pick(NUMBERS)
        place = self.pick((self.place_in_array, self.place_in_shape, None))
        if place:
            return form("set", place(scope.deeper(), type), self.storable(scope.deeper(), type))
        return self.assignment(scope.deeper(), self.pick((type, type, "Shape", *ARRAYS, self.pick(NARROW_VARIABLES))))

    def let(self, scope):
        types = (*NUMBERS, "int", "Shape", FUNCTION, self.pick(NARROW_VARIABLES))
        variables = self.some(lambda: Variable(self.name("v"), self.pick(types)), 1, 3)
        if not any(v.type == FUNCTION for v in scope.variables):
            variables = [v for v in variables if v.type != FUNCTION]
        bindings = [f"{v.name}:{v.type} = {self.storable(scope.deeper(), v.type)}" for v in variables]
        return form("let", *bindings, self.statements(scope.deeper(*variables), 1, 3))

    def branch(self, scope):
        return form("if", self.test(scope.deeper()), *self.some(lambda: self.statement(scope.deeper()), 1, 2))

    def loop(self, scope):
        tag, counter = self.name("tag"), Variable(self.name("i"), "int", assignable=False)
        inner = scope.deeper(counter, exits=scope.exits + ((tag, None),))
        return form("tagged-loop", tag, f"{counter.name}:int",
                    form("if", form(">", form("set", counter.name, form("+", counter.name, 1)), 3), form("break", tag)),
                    self.statements(inner, 1, 2), form("if", self.test(inner), form("continue", tag)),
                    self.statements(inner, 0, 1))

    def exit(self, scope):
        inner = scope.deeper()
        jumps = [lambda tag=tag, type=type: form("break", tag, self.number(inner, type) if type else "")
                 for tag, type in scope.exits]
        if scope.results:
            jumps.append(lambda: self.return_from(inner))
        return form("if", self.test(inner), self.pick(jumps)()) if jumps else self.show(scope)

    def return_from(self, scope):
        return form("return", *(self.storable(scope, type) for type in scope.results))

    def throw(self, scope):
        signal = form("new", self.pick(("Signal", "Alarm")), self.number(scope, "int"))
        if self.random.random() < 0.3:  # caught by its own class, though the expression is of its base
            signal = form("cast", "Signal", signal)
        return form("if", self.test(scope), form("throw", signal))

    def guarded(self, scope):
        inner = scope.sealed()
        clauses = [form("catch", f"{{e:{name}}}", form("output", f'"{name} "', "e.code"), self.statements(inner, 0, 1),
                        self.throw(inner) if self.random.random() < 0.15 else "")
                   for name in self.pick((["Signal"], ["Alarm", "Signal"], ["Alarm", "Signal"], ["Alarm"], []))]
        if not clauses or self.random.random() < 0.4:
            clauses.append(form("finally", self.statements(inner, 1, 1)))
        return form("try", self.statements(inner, 0, 2), self.throw(inner), self.statements(inner, 0, 1), *clauses)

    def receive(self, scope):
        candidates = [procedure for procedure in self.procedures if len(procedure.results) > 1]
        if not candidates:
            return self.show(scope)
        procedure = self.pick(candidates)
        targets = [self.variable(scope, [type], assignable=True).name for type in procedure.results]
        return form("set", *targets, self.call_of(scope.deeper(), procedure))

    def computed_step_loop(self, scope):
        """A `for` whose step is computed once a round, perhaps with effects on the way; a count ends it."""
        counter, rounds = Variable(self.name("i"), "int", assignable=False), self.name("r")
        outer = scope.deeper()
        header = [f"{counter.name}:int = {self.number(outer, 'int')}", "step", self.number(outer, self.pick(("int", "any"))),
                  self.pick(("to", "thru")), self.number(outer, "int"),
                  "while", form("<", form("set", rounds, form("+", rounds, 1)), self.random.randint(1, 6))]
        body = self.statements(scope.deeper(counter), 0, 2), form("output", counter.name, '" "')
        return form("let", f"{rounds}:int = 0", form("for", *header, "do", *body))

    # Narrow numbers

    NARROW_RESULTS = ("int8", "int16", "char", "bit", "int")

    def narrow_procedure(self, scope):
        """Its results are of narrow types, which it gives ints that may not fit."""
        procedure = Procedure(self.name("f"), [Variable(self.name("p"), "int")], [],
                              [self.pick(self.NARROW_RESULTS) for _ in range(self.pick((1, 1, 2)))])
        inner = replace(scope, variables=scope.variables + tuple(procedure.positional), results=())
        header = form(procedure.name, *(f"{p.name}:int" for p in procedure.positional))
        results = procedure.results[0] if len(procedure.results) == 1 else form("return", *procedure.results)
        body = self.statements(inner, 0, 2), form("return", *(self.number(inner.deeper(), "int")
                                                              for _ in procedure.results))
        self.narrow_procedures.append(procedure)
        return form("define", f"{header}:{results}\n", *body)

    def narrow_call(self, scope, type):
        candidates = [procedure for procedure in self.narrow_procedures if len(procedure.results) == 1]
        if not candidates:
            return self.leaf(scope, type)
        return form("cast", "int", form(self.pick(candidates).name, self.number(scope, "int")))

    def shown_narrow_results(self, scope, procedure):
        """Received into ints, which keep what the procedure answered."""
        names = [self.name("w") for _ in procedure.results]
        call = form(procedure.name, self.number(scope, "int"))
        return form("receive", "{" + " ".join(f"{name}:int" for name in names) + "}", call,
                    form("output", *(f'{name} " "' for name in names)))

    def stored_value(self, scope, _):
        """What a `set` of a narrow field or element answers: what the place then holds."""
        if self.random.random() < 0.5:
            place = f"{self.variable(scope, ['Shape']).name}.{self.pick(('small', 'half', 'flag'))}"
        else:
            array = self.variable(scope, ["{array int8}", "{array int16}", "{array bit}"])
            place = form("aref", array.name, self.random.randrange(ARRAY_LENGTH))
        return form("cast", "int", form("set", place, self.number(scope, "int")))

    # Forms that have no value, or several, where one is wanted

    def missing_value(self, scope):
        several = [procedure for procedure in self.procedures if len(procedure.results) > 1]
        kind = self.random.randrange(5)
        if kind == 0 and several:
            return self.call_of(scope, self.pick(several))
        if kind == 1:
            return form("block", self.statements(scope, 0, 1), self.number(scope, "int"))
        if kind == 2:
            return form("try", self.statements(scope, 1, 1), form("finally", self.statements(scope, 1, 1)))
        return form("nothing-at-all", self.number(scope, "int"))

    def refusal(self, scope):
        missing = self.missing_value(scope)
        kind = self.random.randrange(7)
        if kind == 0:
            return form("output", form("if", self.test(scope), self.number(scope, "int")))  # one-armed
        if kind == 1:
            variable = self.name("v")
            return form("let", f"{variable}:{self.pick(NUMBERS)} = {missing}", form("output", variable))
        if kind == 2:
            return form("set", self.variable(scope, NUMBERS, assignable=True).name, missing)
        if kind == 3:
            return form("output", form(self.pick(("typeof", "void?", "cast any")), missing))
        if kind == 4:
            return form("output", form("make-list", missing, self.number(scope, "int")))
        if kind == 5:
            return form("output", form(form("lambda", "{}:any", form("return", missing))))
        return form("output", missing)

    # Definitions

    def procedure(self, scope):
        def parameter():
            return Variable(self.name("p"), self.pick((*NUMBERS, "Shape", self.pick(NARROW_VARIABLES))))

        falls_off = self.random.random() < 0.25
        results = ["any"] if falls_off else [self.pick(NUMBERS) for _ in range(self.pick((1, 1, 1, 2, 3)))]
        procedure = Procedure(self.name("f"), self.some(parameter, 0, 3), self.some(parameter, 0, 2), results)
        header = [f"{p.name}:{p.type}" for p in procedure.positional]
        header += [f"{p.name}:{p.type} = {self.storable(replace(scope, depth=1), p.type)}" for p in procedure.keywords]
        inner = replace(scope, variables=scope.variables + tuple(procedure.positional + procedure.keywords),
                        results=tuple(procedure.results))
        results = procedure.results[0] if len(procedure.results) == 1 else form("return", *procedure.results)
        last = self.number(inner.deeper(), self.pick(NUMBERS)) if falls_off else self.return_from(inner.deeper())
        body = self.statements(inner, 1, 4), last
        (self.void_answers if falls_off else self.procedures).append(procedure)
        return form("define", f"{form(procedure.name, *header)}:{results}\n", *body)

    def program(self):
        types = (*NUMBERS, "Shape", FUNCTION, *ARRAYS, *NARROW_VARIABLES)
        variables = tuple(Variable(self.name("g"), type) for type in types)
        scope = Scope(variables)
        lines = [PRELUDE, TWICE_HELD_PRELUDE]
        lines += [form("define-variable", f"{v.name}:{v.type} = {self.value(Scope(), v.type)}") for v in variables]
        lines += self.some(lambda: self.procedure(scope), 3, 5)
        lines += self.some(lambda: self.narrow_procedure(scope), 0, 2)

        def attempt(*statements):
            return form("try", *statements, form("catch", "{e:Signal}", form("output", '"escaped "', "e.code")))

        def assigned(procedure):
            targets = [self.variable(scope, [type]).name for type in procedure.results]
            call = form("set", *targets, self.call_of(replace(scope, depth=1), procedure))
            return attempt(call, form("output", *(f'{name} " "' for name in targets)))

        def shown(procedure):
            return attempt(form("output", self.call_of(replace(scope, depth=1), procedure)))

        body = [assigned(procedure) for procedure in self.procedures * 2] + list(map(shown, self.void_answers))
        body += [attempt(self.shown_narrow_results(replace(scope, depth=1), procedure))
                 for procedure in self.narrow_procedures]
        if self.refusing:
            body.insert(self.random.randint(0, len(body)), self.refusal(replace(scope, depth=1)))
        lines.append(form("define", "{main arguments}", "\n".join(body)))
        return "\n".join(lines) + "\n"

    refusing = False


REFUSING_PRELUDE = "{define {nothing-at-all n:int}:void {return}}\n"


def generate(seed):
    return Generator(seed).program()


def generate_refusing(seed):
    generator = Generator(seed)
    generator.refusing = True
    return REFUSING_PRELUDE + generator.program()


if __name__ == "__main__":
    import sys

    print(generate(int(sys.argv[1])), end="")
