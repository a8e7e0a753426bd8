"""The exceptions of the tesselo package."""


class RefusedError(RuntimeError):
    """The experiment refused to run: no pattern, words too long for the series, or no layout
    of the fragments.

    ``message`` is the program's own message (in Russian, as the desktop program shows it);
    ``advice`` says in English what made the run refuse and what to change.
    """

    def __init__(self, message: str, advice: str):
        super().__init__(f"{message}\n{advice}")
        self.message = message
        self.advice = advice


class MemoryLimitError(MemoryError):
    """The estimation's tables would take more memory than the limit allows.

    ``need`` and ``limit`` are in bytes; ``need`` is 0 when the memory could not be obtained
    within the limit although the tables' size fits it.
    """

    def __init__(self, message: str, need: int, limit: int):
        super().__init__(message)
        self.need = need
        self.limit = limit
