-- Why a part cannot be reserved for nesting, asked by the office after the
-- server left a part out of its answer, so the planner sees the reason. The
-- reservation procedure asks the same function, so the two never disagree.

DELIMITER //

-- The refusal of a nesting reservation of one part for p_user, as the
-- reservation procedure raises it: NULL when the part can be reserved, else
-- 0 already reserved by the same user, 1 order not in the manifest, 2 part
-- not in the order, 3 part reserved by another user, 4 order open for editing
-- by another user, 5 order removed, 6 dispatched, 7 produced, 8 part removed
-- or already nested on a standing slab.
DROP FUNCTION IF EXISTS func_NestingRefusal //
CREATE FUNCTION func_NestingRefusal(p_manifest DATE, p_order VARCHAR(64), p_part VARCHAR(64), p_user VARCHAR(100))
    RETURNS TINYINT
    READS SQL DATA
BEGIN
    DECLARE v_order VARCHAR(64) DEFAULT TRIM(p_order);
    DECLARE v_part VARCHAR(64) DEFAULT UPPER(TRIM(p_part));
    DECLARE v_key DATE DEFAULT COALESCE(p_manifest, '1000-01-01');
    DECLARE v_order_id INT UNSIGNED DEFAULT func_OrderId(p_manifest, p_order);
    DECLARE v_part_id INT UNSIGNED;

    IF v_order_id IS NULL THEN
        RETURN 1;
    END IF;
    SET v_part_id = func_PartId(v_order_id, v_part);
    IF v_part_id IS NULL THEN
        RETURN 2;
    END IF;
    IF EXISTS (SELECT 1 FROM manifest_activity
                WHERE job = 'NESTING' AND manifest_key = v_key AND `order` = v_order AND part = v_part
                  AND user <> p_user) THEN
        RETURN 3;
    END IF;
    IF EXISTS (SELECT 1 FROM manifest_activity
                WHERE job = 'PROJECT' AND manifest_key = v_key AND `order` = v_order AND user <> p_user) THEN
        RETURN 4;
    END IF;
    IF EXISTS (SELECT 1 FROM orders WHERE id = v_order_id AND removed = 1) THEN
        RETURN 5;
    END IF;
    IF EXISTS (SELECT 1 FROM orders WHERE id = v_order_id AND status = 'DISPATCHED') THEN
        RETURN 6;
    END IF;
    IF EXISTS (SELECT 1 FROM orders WHERE id = v_order_id AND status = 'PRODUCED') THEN
        RETURN 7;
    END IF;
    IF EXISTS (SELECT 1 FROM order_parts WHERE id = v_part_id AND removed = 1) THEN
        RETURN 8;
    END IF;
    IF EXISTS (SELECT 1 FROM manifest_activity
                WHERE job = 'NESTING' AND manifest_key = v_key AND `order` = v_order AND part = v_part) THEN
        RETURN 0;
    END IF;
    IF func_PartStandingSlab(p_manifest, v_order, v_part) IS NOT NULL THEN
        RETURN 8;
    END IF;
    RETURN NULL;
END //

-- Reserves (p_status true) or releases one part for nesting; a refusal is
-- raised as MyError_<n> with n from func_NestingRefusal.
DROP PROCEDURE IF EXISTS proc_ManifestActivity_Add_Nesting //
CREATE PROCEDURE proc_ManifestActivity_Add_Nesting(IN p_manifest DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64),
                                                   IN p_user VARCHAR(100), IN p_status BOOLEAN)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order VARCHAR(64) DEFAULT TRIM(p_order);
    DECLARE v_part VARCHAR(64) DEFAULT UPPER(TRIM(p_part));
    DECLARE v_key DATE DEFAULT COALESCE(p_manifest, '1000-01-01');
    DECLARE v_refusal TINYINT;
    DECLARE v_text VARCHAR(16);

    IF NOT p_status THEN
        DELETE FROM manifest_activity
         WHERE job = 'NESTING' AND manifest_key = v_key AND `order` = v_order AND part = v_part AND user = p_user;
    ELSE
        SET v_refusal = func_NestingRefusal(p_manifest, p_order, p_part, p_user);
        IF v_refusal IS NOT NULL THEN
            SET v_text = CONCAT('MyError_', v_refusal);
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = v_text;
        END IF;
        INSERT INTO manifest_activity (job, manifest, `order`, part, user)
            VALUES ('NESTING', p_manifest, v_order, v_part, p_user);
    END IF;
END //

DELIMITER ;
