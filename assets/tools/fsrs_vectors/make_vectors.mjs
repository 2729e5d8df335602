// Writes the scheduler's reference vectors from ts-fsrs (the version pinned in
// package.json): review sequences with the state after each answer, and a
// sixty-day learner's log with the items due at the start of each session.
//   npm ci --ignore-scripts && node make_vectors.mjs ../../../tests/data/practice/fsrs_vectors.json
import { writeFileSync, readFileSync } from "node:fs";
import { createEmptyCard, fsrs, generatorParameters, State } from "ts-fsrs";

const version = JSON.parse(readFileSync(new URL("node_modules/ts-fsrs/package.json", import.meta.url), "utf8")).version;
const out = process.argv[2];
if (!out) throw new Error("usage: node make_vectors.mjs OUTPUT.json");

const params = generatorParameters({ enable_fuzz: false });
const scheduler = fsrs(params);

// mulberry32: small, seeded, the same on every machine.
function generator(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const random = generator(20240901);
const below = (n) => Math.floor(random() * n);
const pick = (weights) => {
  let x = random() * weights.reduce((s, w) => s + w, 0);
  for (let i = 0; i < weights.length; ++i) if ((x -= weights[i]) < 0) return i;
  return weights.length - 1;
};

const MINUTE = 60e3;
const DAY = 1440 * MINUTE;
const stateNames = ["new", "learning", "review", "relearning"];

function snapshot(card) {
  return {
    state: stateNames[card.state],
    stability: card.stability,
    difficulty: card.difficulty,
    due: card.due.toISOString(),
    reps: card.reps,
    lapses: card.lapses,
    scheduled_days: card.scheduled_days,
    learning_steps: card.learning_steps,
  };
}

// The next answer's time after the last, in one of the ways a learner comes
// back: at the due time, the same day again, early, late, or after years.
function nextTime(card, last) {
  const due = card.due.getTime();
  switch (pick([4, 3, 1, 2, 1, 1])) {
    case 0: return Math.max(last, due) + below(30 * MINUTE);
    case 1: return last + below(3 * 60 * MINUTE);
    case 2: return last + Math.floor((due - last) * random() * 0.8);
    case 3: return Math.max(last, due) + below(40) * DAY + below(DAY);
    case 4: return Math.max(last, due) + (200 + below(2000)) * DAY + below(DAY);
    default: {
      // Just before and after midnight (UTC): a short gap that is another day.
      const midnight = (Math.floor(last / DAY) + 1) * DAY;
      return midnight + below(20 * MINUTE);
    }
  }
}

const sequences = [];
const seen = new Set();
for (let n = 0; n < 240; ++n) {
  const start = Date.UTC(2024, 0, 1) + below(700) * DAY + below(DAY);
  let card = createEmptyCard(new Date(start));
  let time = start;
  // Some learners mostly fail, some mostly pass; Easy and Hard in between.
  const bias = [
    [3, 2, 4, 1],
    [1, 2, 5, 2],
    [1, 1, 3, 4],
    [2, 3, 3, 1],
  ][n % 4];
  const reviews = [];
  const length = 3 + below(14);
  for (let k = 0; k < length; ++k) {
    if (k > 0) time = nextTime(card, time);
    const now = new Date(time);
    const grade = 1 + pick(bias);
    const retrievability = scheduler.get_retrievability(card, now, false);
    seen.add(`${stateNames[card.state]}:${grade}`);
    card = scheduler.next(card, now, grade).card;
    reviews.push({ time: now.toISOString(), grade, retrievability, after: snapshot(card) });
  }
  sequences.push({ reviews });
}
for (const state of stateNames)
  for (let grade = 1; grade <= 4; ++grade)
    if (!seen.has(`${state}:${grade}`)) throw new Error(`no answer ${grade} in state ${state}`);

// Sixty days of a learner: 24 letters, three skills each. Every morning (and
// on some evenings) a session answers what is due, most overdue first, and
// brings in at most ten new items a day, until nothing is due.
const letters = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda",
  "mu", "nu", "xi", "omicron", "pi", "rho", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega"];
const items = letters.flatMap((l) => ["listen", "watch", "write"].map((s) => `letter:${l}:${s}`));
const cards = new Map(items.map((id) => [id, createEmptyCard(new Date(0))]));
// Each item has a chance of being missed of its own.
const missChance = new Map(items.map((id) => [id, 0.05 + random() * 0.3]));
const dueAt = (now) =>
  items
    .filter((id) => cards.get(id).state !== State.New && cards.get(id).due.getTime() <= now)
    .sort((a, b) => cards.get(a).due - cards.get(b).due || (a < b ? -1 : a > b ? 1 : 0));
const learnerStart = Date.UTC(2025, 2, 1);
const sessions = [];
const log = [];
let nextNew = 0;
for (let day = 0; day < 60; ++day) {
  let newToday = 0;
  const starts = [8 * 60 + below(120)];
  if (random() < 0.4) starts.push(19 * 60 + below(120));
  for (const minutes of starts) {
    let now = learnerStart + day * DAY + minutes * MINUTE + below(60e3);
    const session = { start: new Date(now).toISOString(), due: dueAt(now) };
    sessions.push(session);
    for (;;) {
      let id = dueAt(now)[0];
      if (id === undefined && newToday < 10 && nextNew < items.length) {
        id = items[nextNew++];
        ++newToday;
      }
      if (id === undefined) break;
      const card = cards.get(id);
      const r = random();
      const miss = missChance.get(id);
      const grade = r < miss ? 1 : r < miss * 1.6 ? 2 : r < 0.93 ? 3 : 4;
      const duration = 700 + below(6000);
      cards.set(id, scheduler.next(card, new Date(now), grade).card);
      log.push({ time: new Date(now).toISOString(), item: id, grade, duration_ms: duration });
      now += duration + 1500 + below(3000);
      // A learning step of ten minutes comes due while the session goes on.
      if (dueAt(now).length === 0 && items.some((i) => cards.get(i).state % 2 === 1 &&
          cards.get(i).due.getTime() - now < 12 * MINUTE)) now += 11 * MINUTE;
    }
  }
}
const end = learnerStart + 60 * DAY;
const finalStates = Object.fromEntries(items.map((id) => [id, snapshot(cards.get(id))]));

const vectors = {
  generator: "assets/tools/fsrs_vectors/make_vectors.mjs",
  package: "ts-fsrs",
  version,
  parameters: {
    w: params.w,
    request_retention: params.request_retention,
    maximum_interval: params.maximum_interval,
    enable_fuzz: params.enable_fuzz,
    enable_short_term: params.enable_short_term,
    learning_steps: params.learning_steps,
    relearning_steps: params.relearning_steps,
  },
  sequences,
  learner: { items, sessions, log, end: new Date(end).toISOString(), due_at_end: dueAt(end), final: finalStates },
};
writeFileSync(out, JSON.stringify(vectors, null, 1) + "\n");
const check = JSON.parse(readFileSync(out, "utf8"));
console.log(`${out}: ts-fsrs ${version}, ${check.sequences.length} sequences, ` +
  `${check.sequences.reduce((s, q) => s + q.reviews.length, 0)} answers; learner: ` +
  `${check.learner.log.length} answers in ${check.learner.sessions.length} sessions`);
