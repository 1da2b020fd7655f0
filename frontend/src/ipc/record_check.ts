// Checks a value against the shape of its record: the generated types (api/commands.generated.ts)
// as data, written by tools/record_types from the same walk of the field tables as the types.
// The channel checks every answer and every event payload here once, so that past it the page
// takes what it reads as typed.
//
// A shape is one of:
//   "string", "number", "boolean", "null"      a value of that type (a number is any typeof number)
//   "Name"                                     the named shape of a record or tagged choice
//   { or_null: S }                             S or null
//   { array: S }                               an array of S
//   { map: S }                                 an object whose every value is S
//   { tuple: [S, T] }                          an array of exactly these
//   { one_of: ["a", "b"] }                     one of these texts
//   { tag: "kind", cases: { a: {...}, ... } }  an object whose tag is one of the cases' names,
//                                              with the fields that case names beside it (named,
//                                              or in place for a codec written by hand)
// and a named shape one of:
//   { fields: { key: S, "key?": T } }          an object with these keys; "key?" may be missing
//   { tag: "kind", cases: { ... } }            a tagged choice, as above
// Keys a record does not name are allowed and ignored. Each shape is turned once into a check
// function; a check allocates nothing on a value that fits, and the path of a mismatch is put
// together only while it unwinds.

export type Shape =
  | string
  | { readonly or_null: Shape }
  | { readonly array: Shape }
  | { readonly map: Shape }
  | { readonly tuple: readonly Shape[] }
  | { readonly one_of: readonly string[] }
  | TaggedShape;

/** A record's keys and their shapes; a key ending in "?" may be missing. */
export type FieldShapes = { readonly [key: string]: Shape };

export interface TaggedShape {
  readonly tag: string;
  readonly cases: { readonly [name: string]: FieldShapes };
}

export type NamedShape = { readonly fields: FieldShapes } | TaggedShape;

/** Where a value first differs from its shape. */
export interface Mismatch {
  /** "[3].loader", "" for the value itself. */
  path: string;
  /** What the shape wanted there: `one of "vanilla", "fabric"`, "a string", ... */
  expected: string;
  /** The whole line: `[3].loader: expected one of "vanilla", "fabric", got "fabrik"`. */
  message: string;
}

// The failure as a check hands it up: the path's steps are added innermost first.
class Failure {
  readonly steps: (string | number)[] = [];
  constructor(
    public expected: string,
    // What was there instead; `missing` for a key that is not there.
    readonly got: unknown,
    readonly missing = false,
  ) {}
}

type Check = (value: unknown) => Failure | null;

const identifier = /^[A-Za-z_$][\w$]*$/;

function pathOf(steps: readonly (string | number)[]): string {
  let path = "";
  for (let at = steps.length - 1; at >= 0; at--) {
    const step = steps[at];
    if (typeof step === "number") path += `[${step}]`;
    else if (identifier.test(step)) path += path === "" ? step : `.${step}`;
    else path += `[${JSON.stringify(step)}]`;
  }
  return path;
}

function described(value: unknown): string {
  if (value === null) return "null";
  if (Array.isArray(value)) return "an array";
  switch (typeof value) {
    case "string":
      return JSON.stringify(value.length > 40 ? `${value.slice(0, 40)}…` : value);
    case "number":
    case "boolean":
      return String(value);
    case "object":
      return "an object";
    default:
      return typeof value;
  }
}

function mismatchOf(failure: Failure): Mismatch {
  const path = pathOf(failure.steps);
  const got = failure.missing ? "but the key is missing" : `got ${described(failure.got)}`;
  const line = `expected ${failure.expected}, ${got}`;
  return { path, expected: failure.expected, message: path === "" ? line : `${path}: ${line}` };
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

const primitives: Record<string, Check> = {
  string: (value) => (typeof value === "string" ? null : new Failure("a string", value)),
  number: (value) => (typeof value === "number" ? null : new Failure("a number", value)),
  boolean: (value) => (typeof value === "boolean" ? null : new Failure("a boolean", value)),
  null: (value) => (value === null ? null : new Failure("null", value)),
};

/** What a shape wants, in words, for a key that is missing or a value of the wrong kind. */
function expectedOf(shape: Shape): string {
  if (typeof shape === "string") return Object.hasOwn(primitives, shape) ? (shape === "null" ? "null" : `a ${shape}`) : `an object (${shape})`;
  if ("or_null" in shape) return `${expectedOf(shape.or_null)} or null`;
  if ("array" in shape) return "an array";
  if ("map" in shape) return "an object";
  if ("tuple" in shape) return `an array of ${shape.tuple.length}`;
  if ("tag" in shape) return "an object";
  return `one of ${shape.one_of.map((name) => JSON.stringify(name)).join(", ")}`;
}

/** The checks of a table of named shapes, each made on first use. */
export interface ShapeChecker {
  /** Null when `value` fits `shape`, else where it first does not. */
  check(shape: Shape, value: unknown): Mismatch | null;
}

export function shapeChecker(named: { readonly [name: string]: NamedShape }): ShapeChecker {
  const byName = new Map<string, Check>(Object.entries(primitives));
  const byShape = new WeakMap<object, Check>();

  function compileNamed(name: string): Check {
    const definition = Object.hasOwn(named, name) ? named[name] : undefined;
    if (!definition) throw new Error(`no shape named ${name}`);
    // A record may hold itself (a tree's children): until it is made, a check of it goes
    // through this stand-in.
    let made: Check | null = null;
    byName.set(name, (value) => made!(value));
    const kind = `an object (${name})`;
    made = "fields" in definition ? fieldsCheck(definition.fields, kind) : taggedCheck(kind, definition.tag, definition.cases);
    byName.set(name, made);
    return made;
  }

  function compile(shape: Shape): Check {
    if (typeof shape === "string") return byName.get(shape) ?? compileNamed(shape);
    const known = byShape.get(shape);
    if (known) return known;
    let made: Check;
    if ("or_null" in shape) {
      const inner = compile(shape.or_null);
      made = (value) => {
        if (value === null) return null;
        const failure = inner(value);
        // Null would have done too where the value itself is of the wrong kind.
        if (failure && failure.steps.length === 0) failure.expected += " or null";
        return failure;
      };
    } else if ("array" in shape) {
      const element = compile(shape.array);
      made = (value) => {
        if (!Array.isArray(value)) return new Failure("an array", value);
        for (let at = 0; at < value.length; at++) {
          const failure = element(value[at]);
          if (failure) {
            failure.steps.push(at);
            return failure;
          }
        }
        return null;
      };
    } else if ("map" in shape) {
      const entry = compile(shape.map);
      made = (value) => {
        if (!isObject(value)) return new Failure("an object", value);
        for (const key in value) {
          const failure = entry(value[key]);
          if (failure) {
            failure.steps.push(key);
            return failure;
          }
        }
        return null;
      };
    } else if ("tuple" in shape) {
      const elements = shape.tuple.map(compile);
      const expected = expectedOf(shape);
      made = (value) => {
        if (!Array.isArray(value) || value.length !== elements.length) return new Failure(expected, value);
        for (let at = 0; at < elements.length; at++) {
          const failure = elements[at](value[at]);
          if (failure) {
            failure.steps.push(at);
            return failure;
          }
        }
        return null;
      };
    } else if ("tag" in shape) {
      made = taggedCheck("an object", shape.tag, shape.cases);
    } else {
      const names = new Set<unknown>(shape.one_of);
      const expected = expectedOf(shape);
      made = (value) => (names.has(value) ? null : new Failure(expected, value));
    }
    byShape.set(shape, made);
    return made;
  }

  function fieldsCheck(fields: FieldShapes, expected: string): Check {
    const keys: string[] = [];
    const optional: boolean[] = [];
    const shapes: Shape[] = [];
    for (const [key, shape] of Object.entries(fields)) {
      const mayLack = key.endsWith("?");
      keys.push(mayLack ? key.slice(0, -1) : key);
      optional.push(mayLack);
      shapes.push(shape);
    }
    // Compiled on first use, so that records that name each other are made in any order.
    let checks: Check[] | null = null;
    const count = keys.length;
    return (value) => {
      if (!isObject(value)) return new Failure(expected, value);
      checks ??= shapes.map(compile);
      for (let at = 0; at < count; at++) {
        const field = value[keys[at]];
        if (field === undefined) {
          if (optional[at]) continue;
          const failure = new Failure(expectedOf(shapes[at]), undefined, true);
          failure.steps.push(keys[at]);
          return failure;
        }
        const failure = checks[at](field);
        if (failure) {
          failure.steps.push(keys[at]);
          return failure;
        }
      }
      return null;
    };
  }

  function taggedCheck(kind: string, tag: string, cases: { readonly [name: string]: FieldShapes }): Check {
    const byTag = new Map<unknown, Check>();
    for (const [name, fields] of Object.entries(cases)) byTag.set(name, fieldsCheck(fields, kind));
    const expected = `one of ${Object.keys(cases)
      .map((name) => JSON.stringify(name))
      .join(", ")}`;
    return (value) => {
      if (!isObject(value)) return new Failure(kind, value);
      const chosen = byTag.get(value[tag]);
      if (chosen) return chosen(value);
      const failure = new Failure(expected, value[tag], value[tag] === undefined);
      failure.steps.push(tag);
      return failure;
    };
  }

  return {
    check(shape, value) {
      const failure = compile(shape)(value);
      return failure ? mismatchOf(failure) : null;
    },
  };
}
