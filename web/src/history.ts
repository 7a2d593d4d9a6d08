// The steps a player can undo and redo: each the state before and the state
// after it. A step pushed after some were undone drops them, as the
// desktop's undo stack does.

export class History<State> {
  private steps: { before: State; after: State }[] = [];
  private done = 0; // steps[0, done) are done

  get canUndo(): boolean {
    return this.done > 0;
  }

  get canRedo(): boolean {
    return this.done < this.steps.length;
  }

  push(before: State, after: State): void {
    this.steps.length = this.done;
    this.steps.push({ before, after });
    this.done = this.steps.length;
  }

  // The states undo and redo would give, without taking the step.
  nextUndo(): State | undefined {
    return this.canUndo ? this.steps[this.done - 1].before : undefined;
  }

  nextRedo(): State | undefined {
    return this.canRedo ? this.steps[this.done].after : undefined;
  }

  // The state to go back to, or nothing when no step is done.
  undo(): State | undefined {
    return this.canUndo ? this.steps[--this.done].before : undefined;
  }

  redo(): State | undefined {
    return this.canRedo ? this.steps[this.done++].after : undefined;
  }

  clear(): void {
    this.steps = [];
    this.done = 0;
  }
}
