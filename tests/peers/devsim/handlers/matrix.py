""""matrix": the cards of a decoder or matrix (profile member `matrix`.`cards`)."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


def matrix_of(device):
    return device.profile.get("matrix") or {}


@handler("matrix.getCards")
def get_cards(device, request):
    return Reply(params={"cards": len(matrix_of(device).get("cards", []))})


@handler("matrix.getCardInfo")
def get_card_info(device, request):
    """Cards are numbered from 1; a card listed as null does not answer."""
    cards = matrix_of(device).get("cards", [])
    card = params_of(request).get("card")
    if not isinstance(card, int) or not 1 <= card <= len(cards) or cards[card - 1] is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"info": cards[card - 1]})
